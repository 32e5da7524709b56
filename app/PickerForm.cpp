/*
 * Implements the base every picker shares. Window activation runs FocusBack and Activated each
 * time, and runs Fill only the first time. An event filter, installed on the form's whole widget
 * tree and on children added later, swallows keys. Guard reports handler exceptions through
 * FMessages. The rest are layout helpers, the "Loading..." note, list filling and search
 * narrowing, and the rounding used to place dropped things.
 */
#include "app/PickerForm.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "app/ShellServices.h"
#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"

TPickerForm::TPickerForm(const QString& Caption, QWidget* Parent, bool StaysOnTop) : QWidget(Parent) {
  Qt::WindowFlags flags = Qt::Window;
  if (StaysOnTop) flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
  setWindowTitle(Caption);
  // The form itself can hold the focus, so that focus back leaves no control focused.
  setFocusPolicy(Qt::ClickFocus);
}

void TPickerForm::FormActivate() {
  // FHasLoad is set before Fill, so a Fill that throws, which Guard reports, is not retried at
  // later activations; the list stays as far as it got.
  Guard([this] {
    FocusBack();
    Activated();
    if (FHasLoad) return;
    FHasLoad = true;
    Fill();
  });
}

void TPickerForm::FocusBack() {
  // The focused control loses focus first. The form takes the focus itself only while it is the
  // active window.
  if (QWidget* focus = focusWidget(); focus && focus != this) focus->clearFocus();
  if (QApplication::activeWindow() == this) setFocus();
}

void TPickerForm::Guard(const std::function<void()>& Body) { Guarded(FMessages, this, Body); }

void TPickerForm::CentreOnScreen(int OffsetX) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // With an available area of 1920x1040 at (0,0), the centre is (959,519). A 330x760 form with
    // OffsetX 400 then moves to (794,139) + (400,0) = (1194,139).
    move(area.center() - QPoint(width() / 2, height() / 2) + QPoint(OffsetX, 0));
  }
}

void TPickerForm::SetClientSize(int Width, int Height, int MaxWidth) {
  // For example, (259, 755, 277) gives a form 259 wide that can be widened to at most 277. The
  // height is not fixed.
  resize(std::min(Width, MaxWidth), Height);
  setMaximumWidth(MaxWidth);
}

QLineEdit* TPickerForm::AddSearchBox(int EditWidth) {
  auto* search = new QLabel(QStringLiteral("Search"), this);
  search->move(40, 9);
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QStringLiteral("Edit1"));
  edit->setGeometry(90, 5, EditWidth, 24);
  return edit;
}

QTabWidget* TPickerForm::AddPageControl(int Width, int Height) {
  auto* pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("PageControl1"));
  pages->setGeometry(3, 34, Width, Height);
  return pages;
}

QPushButton* TPickerForm::AddRemoveButton() {
  auto* button = new QPushButton(QStringLiteral("Remove"), this);
  button->setObjectName(QStringLiteral("Button1"));
  button->setGeometry(120, 662, 90, 30);
  return button;
}

void TPickerForm::PreviewKeys(TKeySwallow Swallow) {
  FSwallow = Swallow;
  // The swallow mode changes at every call, but the tree is walked only once; later children come
  // in through ChildAdded.
  if (FPreview) return;
  FPreview = true;
  WatchTree(this);
}

void TPickerForm::WatchTree(QObject* Object) {
  // Objects that are not widgets, such as layouts, are skipped together with their children.
  if (!Object->isWidgetType()) return;
  Object->installEventFilter(this);
  for (QObject* child : Object->children()) WatchTree(child);
}

bool TPickerForm::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::ChildAdded:
      if (QObject* child = static_cast<QChildEvent*>(Event)->child()) WatchTree(child);
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // Returning true keeps the key from the watched control. Alt is always swallowed, and All
      // swallows every key.
      if (FSwallow == TKeySwallow::All || static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Alt) return true;
      break;
    default: break;
  }
  return QWidget::eventFilter(Watched, Event);
}

bool TPickerForm::event(QEvent* Event) {
  switch (Event->type()) {
    // Activation also goes on to QWidget's own handling.
    case QEvent::WindowActivate: FormActivate(); break;
    case QEvent::MouseButtonRelease:
      // A click on the form's own surface.
      FocusBack();
      break;
    default: break;
  }
  return QWidget::event(Event);
}

TLoadingNote::TLoadingNote(QWidget* View, QPoint At, int PointSize)
    : FLabel(new QLabel(QStringLiteral("Loading..."), View)) {
  FLabel->setObjectName(QStringLiteral("LoadingNote"));
  QFont font = FLabel->font();
  font.setPointSize(PointSize);
  FLabel->setFont(font);
  FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  FLabel->move(At);
  FLabel->adjustSize();
  FLabel->show();
  FLabel->raise();
  // The fill that follows blocks the event loop: paint the text now.
  if (View && View->isVisible()) FLabel->repaint();
}

// Also runs when the fill throws, so the note never stays behind.
TLoadingNote::~TLoadingNote() { delete FLabel; }

void FillPickerList(TPickerGrid& Grid, QPoint LoadingAt, bool LockUpdates, int SortColumn,
                    const std::function<void(TPickerGridModel& Model)>& Walk) {
  Grid.ShowLoading(LoadingAt, 18);
  TPickerGridModel& model = Grid.Model();
  // BeginUpdate and EndUpdate stay paired on both exits, and the loading text is hidden before a
  // failure is rethrown.
  if (LockUpdates) model.BeginUpdate();
  try {
    Walk(model);
    if (SortColumn >= 0) model.SortByText(SortColumn);
  } catch (...) {
    if (LockUpdates) model.EndUpdate();
    Grid.HideLoading();
    throw;
  }
  if (LockUpdates) model.EndUpdate();
  Grid.HideLoading();
}

void FillIdNameList(TPickerGrid& Grid, const std::string& NamesImg) {
  FillPickerList(Grid, QPoint(60, 0), true, 1, [&NamesImg](TPickerGridModel& Model) {
    // A missing archive or file leaves the list empty, and the form does not fill it again.
    if (!StringArchive) return;
    TXQIMGFile* names = StringArchive->GetImgFile(NamesImg);
    if (!names) return;
    for (const auto& child : names->Root()->Children()) {
      const int row = Model.AddRow();
      Model.SetText(row, 1, QString::fromStdString(PadIDTo7(child->Name())));
      // A child without a "name" gets an empty name column.
      Model.SetText(row, 2, QString::fromStdString(child->Get("name", "")));
    }
  });
}

void NarrowPickerList(TPickerGrid& Grid, const QString& Text) { Grid.Model().NarrowDown(Text.trimmed()); }

// nearbyint follows the current rounding mode; in the default mode 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }

int RandomXNear(double X) {
  const int low = RoundHalfEven(X - 100);
  const int high = RoundHalfEven(X + 100);
  // X 500.5 gives low round(400.5) = 400 and high round(600.5) = 600, so the result is 400 +
  // Random(200).
  return low + Random(high - low);
}
