/*
 * Ties 20 check boxes to global display flags by tag and keeps box and flag in step: each box
 * starts from its flag's current value and each click inverts that flag. On "OK", the name field
 * feeds the name tag, the main bar and the "UserInfoName" label. The banner field writes
 * BannerText on every change. Live dialogs sit in a static list, so TypedCharacterName reads the
 * newest one's name and is cleared when the last dialog goes.
 */
#include "app/ShowOptionUnit.h"

#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "app/ScaleForms.h"
#include "world/MobInfo.h"
#include "gui/StatusBar3MainBar.h"
#include "gui/UI_Utils.h"
#include "world/NameTag.h"
#include "world/TolloMap.h"

// Each tag equals its entry's index, so FBoxes, FlagOfTag and this order agree; CheckedAtStart is
// not read in this file.
const std::array<TDisplayFlagBox, TShowOptionForm::FlagCount> TShowOptionForm::Boxes = {{
    {"CheckBox1", "Tile", 0, true},
    {"c2", "Obj", 1, true},
    {"CheckBox4", "Back", 2, true},
    {"CheckBox5", "Npc", 3, true},
    {"CheckBox6", "Mob", 4, true},
    {"CheckBox7", "Portal", 5, true},
    {"CheckBox8", "Mob Lv/Name", 6, false},
    {"CheckBox9", "ID", 7, false},
    {"CheckBox3", "Portal Info", 8, false},
    {"CheckBox10", "Mob Info", 9, false},
    {"CheckBox12", "FPS", 10, false},
    {"CheckBox2", "Player", 11, true},
    {"CheckBox11", "Foothold", 12, false},
    {"CheckBox13", "BGM Name", 13, false},
    {"CheckBox14", "UI", 14, true},
    {"CheckBox15", "Mini Map", 15, true},
    {"CheckBox16", "Npc Name", 16, true},
    {"CheckBox17", "Front", 17, true},
    {"CheckBox18", "Scrolling Bar", 18, false},
    {"CheckBox19", "Npc Chat", 19, true},
}};

namespace {

constexpr int kClientWidth = 671;
constexpr int kClientHeight = 167;
constexpr int kFpsTag = 10;
// Shown boxes go 7 per row, 93 pixels apart; the 19 visible boxes fill rows of 7, 7 and 5.
constexpr int kBoxesPerRow = 7;

// The dialogs alive, oldest first; a new label ring reads the newest one's name field.
std::vector<TShowOptionForm*> NameSources;

}  // namespace

// This switch is the only link between a box's tag and the global flag it switches.
bool* TShowOptionForm::FlagOfTag(int Tag) {
  switch (Tag) {
    case 0: return &ShowTile;
    case 1: return &ShowObj;
    case 2: return &ShowBack;
    case 3: return &ShowNpc;
    case 4: return &ShowMob;
    case 5: return &ShowPortal;
    case 6: return &ShowMobName;
    case 7: return &ShowID;
    case 8: return &ShowPortalInfo;
    case 9: return &ShowMobInfo;
    case 10: return &ShowFPS;
    case 11: return &ShowPlayer;
    case 12: return &ShowFoothold;
    case 13: return &ShowBgmName;
    case 14: return &ShowUI;
    case 15: return &ShowMiniMap;
    case 16: return &ShowNpcName;
    case 17: return &ShowFront;
    case 18: return &ShowScrollingBar;
    case 19: return &ShowNpcChat;
    default: return nullptr;
  }
}

TShowOptionForm::TShowOptionForm(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("Display"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kClientWidth, kClientHeight);
  setFont(QFont(QStringLiteral("Tahoma")));

  int shown = 0;
  for (const TDisplayFlagBox& info : Boxes) {
    auto* box = new QCheckBox(QString::fromLatin1(info.Caption), this);
    box->setObjectName(QString::fromLatin1(info.Name));
    box->setProperty("Tag", info.Tag);
    box->setFocusPolicy(Qt::NoFocus);
    // Box and flag start equal; a click inverts the flag, so they stay equal.
    box->setChecked(*FlagOfTag(info.Tag));
    if (info.Tag == kFpsTag) {
      box->hide();
    } else {
      // shown skips the hidden FPS box: the ninth shown box (shown = 8) lands at x = 12 + 1 * 93 =
      // 105, y = 10 + 1 * 24 = 34.
      box->setGeometry(12 + (shown % kBoxesPerRow) * 93, 10 + (shown / kBoxesPerRow) * 24, 92, 22);
      ++shown;
    }
    const int tag = info.Tag;
    QObject::connect(box, &QCheckBox::clicked, this, [this, tag] { CheckBox1Click(tag); });
    FBoxes[static_cast<std::size_t>(tag)] = box;
  }

  FLabel1 = new QLabel(QStringLiteral("Char ID"), this);
  FLabel1->setGeometry(12, 94, 56, 22);
  FEdit1 = new QLineEdit(QStringLiteral("SuperGM"), this);
  FEdit1->setObjectName(QStringLiteral("Edit1"));
  FEdit1->setAlignment(Qt::AlignRight);
  FEdit1->setMaxLength(NameMaxLength);
  FEdit1->setGeometry(70, 92, 160, 24);
  FButton1 = new QPushButton(QStringLiteral("OK"), this);
  FButton1->setObjectName(QStringLiteral("Button1"));
  FButton1->setGeometry(238, 91, 75, 26);
  FButton1->setAutoDefault(false);
  QObject::connect(FButton1, &QPushButton::clicked, this, [this] { Button1Click(); });
  FEdit2 = new QLineEdit(QString::fromStdString(BannerText), this);
  FEdit2->setObjectName(QStringLiteral("Edit2"));
  FEdit2->setGeometry(12, 130, kClientWidth - 24, 24);
  // Every change of the text, typed or set, reaches the banner at once.
  QObject::connect(FEdit2, &QLineEdit::textChanged, this, [](const QString& text) { BannerText = text.toStdString(); });

  // Alt never reaches the window menu, wherever the focus is in the dialog.
  auto* altFilter = new TAltSwallower(this);
  installEventFilter(altFilter);
  // Only widgets that exist at this point get the filter; a child added later would not.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(altFilter);

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize size = screen->size();
    // Uses the full screen size, not the available area, and places the dialog 200 pixels above
    // the centre.
    move((size.width() - width()) / 2, (size.height() - height()) / 2 - 200);
  }
  NameSources.push_back(this);
  // Each new dialog reassigns this, but the lambda reads NameSources.back(), so it follows the
  // newest dialog still alive.
  TypedCharacterName = [] { return NameSources.back()->CharacterName(); };
}

TShowOptionForm::~TShowOptionForm() {
  std::erase(NameSources, this);
  // Clearing it when no dialog is left keeps the callback from reading an empty list.
  if (NameSources.empty()) TypedCharacterName = nullptr;
}

QCheckBox* TShowOptionForm::CheckBoxOfTag(int Tag) const {
  if (Tag < 0 || Tag >= FlagCount) return nullptr;
  return FBoxes[static_cast<std::size_t>(Tag)];
}

std::string TShowOptionForm::CharacterName() const { return FEdit1->text().toStdString(); }

void TShowOptionForm::CheckBox1Click(int Tag) {
  if (bool* flag = FlagOfTag(Tag)) *flag = !*flag;
  // Mob info also needs its target redrawn once the flag has changed.
  if (FlagOfTag(Tag) == &ShowMobInfo) TMobInfo::ReDrawTarget();
  FocusBack();
}

void TShowOptionForm::Button1Click() {
  NameTagText = CharacterName();
  // NameTagChanged marks the name box for re-rendering at its next step.
  NameTagChanged = true;
  // A worn label ring shows the new name too.
  if (CurrentLabelRingTag) {
    CurrentLabelRingTag->MedalName = NameTagText;
    CurrentLabelRingTag->InitData();
  }
  if (MainBarWindow) MainBarWindow->ReDraw(false);
  if (const auto label = UILabelDict.find("UserInfoName"); label != UILabelDict.end())
    label->second->SetText(NameTagText);
  FButton1->setFocus();
  FocusBack();
}

void TShowOptionForm::FocusBack() {
  // Clears the focus only when it lies inside this dialog, so other windows keep theirs.
  if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == this) focus->clearFocus();
}

void TShowOptionForm::mousePressEvent(QMouseEvent* event) {
  QDialog::mousePressEvent(event);
  FocusBack();
}
