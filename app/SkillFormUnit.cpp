#include "app/SkillFormUnit.h"

#include <algorithm>

#include <QComboBox>
#include <QFont>
#include <QPainter>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "world/Skill.h"

namespace {

constexpr int kEmptyKey = 32;

// The skill's icon in the Skill archive (Skill001 when Skill lacks the book), links followed.
QImage IconOf(const std::string& Archive, const std::string& ID) {
  const TXQIMGEntry* icon = GetImgEntry(Archive + ".xq/" + SkillBookID(ID) + ".img/skill/" + ID + "/icon", true);
  return icon && icon->Canvas() ? icon->Canvas()->DumpBmp() : QImage();
}

QString SkillName(const std::string& ID) {
  const TXQIMGEntry* name = GetImgEntry("String.xq/Skill.img/" + ID + "/name", false);
  return name ? QString::fromStdString(name->AsString()) : QString();
}

}  // namespace

int HotkeyNameToDIK(const std::string& Name) {
  static const int letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                  49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (Name.size() == 1) return Name[0] >= 'A' && Name[0] <= 'Z' ? letters[Name[0] - 'A'] : 0;
  if (Name.empty()) return 0;
  switch (Name[0]) {
    case 'P': return Name.size() > 2 && Name[2] == 'U' ? 201 : 209;
    case 'd': return 211;
    case 'e': return 207;
    case 'h': return 199;
    case 'i': return 210;
    default: return 0;
  }
}

const std::vector<std::string>& TSkillForm::IDs() {
  static const std::vector<std::string> ids = {
      "2321008",  "2121007",  "2221007",   "2301005",   "1121008",   "21120005",  "21110006",  "155111211", "2211010",
      "36121052", "36121011", "400041021", "101110202", "101120102", "101120202", "101100100", "15121052",  "15121002",
      "15111022", "31221052", "31221002",  "142121031", "5221052",   "400051040", "5221026",   "400001014", "61121052",
      "61121104", "61121105", "61111101",  "27111303",  "27121202",  "27111101",  "101110203", "400021002", "2211002",
      "1311012",  "1321012",  "32121004",  "25121005",  "25121007",  "1121015",   "1001005",   "11101008",  "65121002",
      "65121100", "65111100", "65121008",  "3121015",   "400051042", "5121017",   "5121052",   "5121013",   "5121016",
      "5101004",  "5321000",  "400040006", "400041024", "4341052",   "4341011",   "41121018",  "41121017",  "41121052"};
  return ids;
}

TSkillForm::TSkillForm(QWidget* Parent) : TPickerForm(QStringLiteral("Skill"), Parent) {
  setObjectName(QStringLiteral("SkillForm"));
  QFont tahoma = font();
  tahoma.setFamily(QStringLiteral("Tahoma"));
  setFont(tahoma);
  SetClientSize(400, 720, 420);

  FSelectGrid = new TPickerGrid(5, this);
  FSelectGrid->setObjectName(QStringLiteral("SelectGrid"));
  FSelectGrid->setGeometry(4, 4, 392, 420);
  FSelectGrid->SetColumnWidths({10, 96, 45, 159, 79});
  FSelectGrid->SetDefaultRowHeight(40);
  FSelectGrid->Model().SetFixedRows(1);
  // A click leaves the list where it is: a list view would bring the clicked cell wholly into view a
  // moment after the click, so that a click on the last column, which reaches past the right edge,
  // would slide the ids out on the left, and a click on a row cut by the bottom edge would move the
  // row away from the key list placed over it.
  FSelectGrid->setAutoScroll(false);

  FSkillGrid = new TPickerGrid(5, this);
  FSkillGrid->setObjectName(QStringLiteral("SkillGrid"));
  FSkillGrid->setGeometry(4, 430, 392, 286);
  FSkillGrid->SetColumnWidths({10, 98, 61, 148, 64});
  FSkillGrid->SetDefaultRowHeight(40);

  FComBobox1 = new QComboBox(FSelectGrid);
  FComBobox1->setObjectName(QStringLiteral("ComBobox1"));
  QStringList keys = {QStringLiteral("insert"), QStringLiteral("home"), QStringLiteral("PgUp"),
                      QStringLiteral("delete"), QStringLiteral("end"),  QStringLiteral("PgDn")};
  for (char c = 'A'; c <= 'Z'; ++c) keys.push_back(QString(QChar(c)));
  keys.push_back(QString());
  FComBobox1->addItems(keys);
  FComBobox1->setEditable(false);
  FComBobox1->setGeometry(312, 0, 70, 24);
  FComBobox1->setEnabled(false);
  FComBobox1->hide();

  FSelectGrid->OnClickCell = [this](int Row, int) { Guard([this, Row] { SelectGridClickCell(Row); }); };
  FSkillGrid->OnClick = [this] { FocusBack(); };
  QObject::connect(FComBobox1, &QComboBox::activated, this,
                   [this](int Index) { Guard([this, Index] { ComBobox1CloseUp(Index); }); });

  PreviewKeys();
  CentreOnScreen();
}

TSkillForm::~TSkillForm() = default;

void TSkillForm::Fill() {
  if (SpriteEngine) NewSprite<TSkill>(SpriteEngine.get())->Tag = 1;
  FillPickerList(*FSelectGrid, QPoint(90, 100), true, 1, [](TPickerGridModel& Model) {
    auto addRow = [&Model](const std::string& Archive, const std::string& ID) {
      const int row = Model.AddRow();
      Model.SetText(row, 1, QString::fromStdString(ID));
      Model.SetPicture(row, 2, IconOf(Archive, ID));
      Model.SetText(row, 3, SkillName(ID));
    };
    for (const std::string& id : IDs()) {
      const std::string book = SkillBookID(id);
      if (HasImgFile("Skill.xq/" + book + ".img") && GetImgEntry("Skill.xq/" + book + ".img/skill/" + id, false))
        addRow("Skill", id);
      if (HasSkill001 && HasImgFile("Skill001.xq/" + book + ".img") &&
          GetImgEntry("Skill001.xq/" + book + ".img/skill/" + id, false))
        addRow("Skill001", id);
    }
  });
  AddBinding({}, {}, {});  // the header only
}

void TSkillForm::SelectGridClickCell(int Row) {
  if (Row < 0 || Row >= FSelectGrid->Model().AllRowCount()) return;
  const QRect cell = FSelectGrid->visualRect(FSelectGrid->model()->index(FSelectGrid->Model().ShownRowOf(Row), 1));
  FComBobox1->move(312, cell.top() + 7);
  FComBobox1->setCurrentIndex(kEmptyKey);
  FComBobox1->setEnabled(true);
  FComBobox1->show();
  FSelectRow = Row;
  FocusBack();
}

void TSkillForm::ComBobox1CloseUp(int Index) {
  if (Index < 0 || Index == kEmptyKey || FSelectRow < 0 || FSelectRow >= FSelectGrid->Model().AllRowCount()) return;
  const std::string id = FSelectGrid->Model().Text(FSelectRow, 1).toStdString();
  AddBinding(id, FSelectGrid->Model().Text(FSelectRow, 3), FComBobox1->itemText(Index));
  if (std::find(LoadedSkillIDs.begin(), LoadedSkillIDs.end(), id) == LoadedSkillIDs.end()) {
    TSkill::Load(id);
    LoadedSkillIDs.push_back(id);
  }
  // The key list gives the focus back before it goes: a focused child that is hidden hands the focus
  // on through the list it sits on, which takes that for a Tab, moves to the next cell and scrolls
  // the list sideways to show it.
  FocusBack();
  FComBobox1->hide();
}

void TSkillForm::AddBinding(const std::string& ID, const QString& Name, const QString& Key) {
  // The bindings as the list holds them (row 0 is the header).
  TPickerGridModel& model = FSkillGrid->Model();
  struct TRow {
    QString id, name, key;
    QImage icon;
  };
  std::vector<TRow> rows;
  for (int r = 1; r < model.AllRowCount(); ++r)
    rows.push_back({model.Text(r, 1), model.Text(r, 3), model.Text(r, 4), model.Picture(r, 2)});
  if (!ID.empty()) {
    // From the last row up: a row of the same key goes, then the row now at that place when it
    // holds the same skill.
    for (int r = static_cast<int>(rows.size()) - 1; r >= 0; --r) {
      if (r < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(r)].key == Key)
        rows.erase(rows.begin() + r);
      if (r < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(r)].id == QString::fromStdString(ID))
        rows.erase(rows.begin() + r);
    }
    const std::string archive = HasImgFile("Skill.xq/" + SkillBookID(ID) + ".img") ? "Skill" : "Skill001";
    rows.push_back({QString::fromStdString(ID), Name, Key, IconOf(archive, ID)});
  }
  model.BeginUpdate();
  model.Clear();
  const int header = model.AddRow();
  const QStringList captions = {QStringLiteral("ID"), QStringLiteral("Icon"), QStringLiteral("Name"),
                                QStringLiteral("Hotkey")};
  for (int c = 0; c < captions.size(); ++c) {
    model.SetText(header, c + 1, captions[c]);
    model.SetAlignment(header, c + 1, Qt::AlignCenter);
  }
  for (const TRow& row : rows) {
    const int r = model.AddRow();
    model.SetText(r, 1, row.id);
    model.SetPicture(r, 2, row.icon);
    model.SetText(r, 3, row.name);
    model.SetText(r, 4, row.key);
    model.SetAlignment(r, 4, Qt::AlignCenter);
  }
  model.EndUpdate();

  SkillKeyMap.clear();
  for (const TRow& row : rows) SkillKeyMap[HotkeyNameToDIK(row.key.toStdString())] = row.id.toStdString();
}
