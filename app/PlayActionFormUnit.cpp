/*
 * Runs the "Actions" form. Its first activation lists the top-level children of the body file,
 * except "info", in archive order. Selecting an item writes ActionPlayer::SelectedAction. "Play"
 * sets DoPlay and Playing when an action is selected, and closing the form clears Playing. The
 * form shares only these ActionPlayer values with the avatar.
 */
#include "app/PlayActionFormUnit.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "world/TolloCharacter.h"

namespace {

constexpr int kClientHeight = 330;

// The body's "info" node describes the item; every other top-level child is an action.
bool IsInfoNode(const std::string& Name) {
  // The comparison ignores letter case, so "Info" or "INFO" is skipped too.
  return QString::fromStdString(Name).compare(QStringLiteral("info"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TPlayActionForm::TPlayActionForm(QWidget* Parent) : TPickerForm(QStringLiteral("Actions"), Parent) {
  setObjectName(QStringLiteral("PlayActionForm"));
  // Unlike the other pickers, this one has a fixed width and height.
  setFixedSize(ClientWidth, kClientHeight);

  FListBox1 = new QListWidget(this);
  FListBox1->setObjectName(QStringLiteral("ListBox1"));
  FListBox1->setGeometry(8, 8, ClientWidth - 16, kClientHeight - 56);
  FListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  FListBox1->setUniformItemSizes(true);

  FButton1 = new QPushButton(QStringLiteral("Play"), this);
  FButton1->setObjectName(QStringLiteral("Button1"));
  FButton1->setGeometry(8, kClientHeight - 40, 80, 30);
  FButton1->setAutoDefault(false);

  // Selection changes are not routed through Guard, while the Play button is.
  QObject::connect(FListBox1, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  QObject::connect(FListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  QObject::connect(FButton1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });

  PreviewKeys();
  CentreOnScreen();
}

QStringList TPlayActionForm::ActionNames() const {
  QStringList names;
  for (int i = 0; i < FListBox1->count(); ++i) names.push_back(FListBox1->item(i)->text());
  return names;
}

void TPlayActionForm::Fill() {
  if (!CharacterArchive) return;
  TXQIMGFile* body = CharacterArchive->GetImgFile(BodyImg);
  if (!body) return;
  for (const auto& child : body->Root()->Children()) {
    if (IsInfoNode(child->Name())) continue;
    auto* item = new QListWidgetItem(QString::fromStdString(child->Name()), FListBox1);
    item->setSizeHint(QSize(0, ItemHeight));
  }
}

void TPlayActionForm::SelectionChanged() {
  const QList<QListWidgetItem*> selected = FListBox1->selectedItems();
  // No selection gives an empty action; otherwise the first selected item's text is used.
  ActionPlayer::SelectedAction = selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
}

void TPlayActionForm::ListBox1Click() {
  SelectionChanged();
  FocusBack();
}

void TPlayActionForm::Button1Click() {
  // The selection is read again so that Play uses the list's current state even without a prior
  // click.
  SelectionChanged();
  if (!ActionPlayer::SelectedAction.empty()) {
    ActionPlayer::DoPlay = true;
    ActionPlayer::Playing = true;
  }
  FocusBack();
}

void TPlayActionForm::closeEvent(QCloseEvent* Event) {
  // Playing is cleared before the base close handling runs.
  ActionPlayer::Playing = false;
  TPickerForm::closeEvent(Event);
}
