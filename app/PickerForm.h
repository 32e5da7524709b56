#pragma once
// What every picker form shares: a top-level tool window created at start-up and kept for the
// whole run, centred on the screen, that fills its list once at its first activation with
// "Loading..." shown meanwhile, narrows the list by the trimmed text of its search box, hands the
// keyboard focus back after clicks so that the keys that follow go to no control of the form, and
// swallows the Alt key (the game keyboard still sees it: it records keys before any form).
#include <functional>
#include <string>

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

#include "app/widgets/PickerGrid.h"

class IMessageBoxes;

class TPickerForm : public QWidget {
public:
  // Which keys the form takes out of its controls' way.
  enum class TKeySwallow { Alt, All };

  TPickerForm(const QString& Caption, QWidget* Parent, bool StaysOnTop = true);

  // FormActivate: runs at every activation of the window (also callable directly); the first one
  // calls Fill once.
  void FormActivate();
  bool HasLoad() const { return FHasLoad; }

  // Focus back: the form's active control becomes none.
  void FocusBack();

  // Where exceptions of the handlers are reported; none logs them.
  void SetMessages(IMessageBoxes* Messages) { FMessages = Messages; }

protected:
  // Every activation, before the first fill.
  virtual void Activated() {}
  // The list's first fill.
  virtual void Fill() {}

  // Runs a handler; an exception is reported, never thrown into Qt.
  void Guard(const std::function<void()>& Body);
  // Where the form's messages go; none while it has not been given any.
  IMessageBoxes* Messages() const { return FMessages; }

  // Centred on the screen, moved OffsetX pixels right of centre.
  void CentreOnScreen(int OffsetX = 0);
  // Fixed client size (the width no more than MaxWidth).
  void SetClientSize(int Width, int Height, int MaxWidth);
  // The "Search" label with its edit box "Edit1" (EditWidth wide) along the form's top.
  QLineEdit* AddSearchBox(int EditWidth);
  // The page control "PageControl1" under the search box, Width x Height.
  QTabWidget* AddPageControl(int Width, int Height);
  // The "Remove" button "Button1" at the form's foot.
  QPushButton* AddRemoveButton();
  // Swallows the keys of Swallow for the form and every control in it (also those added later).
  void PreviewKeys(TKeySwallow Swallow = TKeySwallow::Alt);

  bool event(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void WatchTree(QObject* Object);

  bool FHasLoad = false;
  bool FPreview = false;
  TKeySwallow FSwallow = TKeySwallow::Alt;
  IMessageBoxes* FMessages = nullptr;
};

// "Loading..." in font size PointSize at At on View while a view is filled: it shows (and is
// painted) at once and goes with this object, whether the fill ends or throws.
class TLoadingNote {
public:
  TLoadingNote(QWidget* View, QPoint At, int PointSize);
  ~TLoadingNote();
  TLoadingNote(const TLoadingNote&) = delete;
  TLoadingNote& operator=(const TLoadingNote&) = delete;

private:
  QLabel* FLabel;
};

// The height of a picker list's rows.
constexpr int PickerRowHeight = 35;

// The first fill of a list: "Loading..." at LoadingAt in size 18 on the grid, the rows that Walk
// adds (with updates locked when LockUpdates), then a sort by the text of SortColumn (none when
// below 0), and the grid shown again.
void FillPickerList(TPickerGrid& Grid, QPoint LoadingAt, bool LockUpdates, int SortColumn,
                    const std::function<void(TPickerGridModel& Model)>& Walk);

// The first fill of an id list from NamesImg of the String archive (nothing without it): a row per
// child of its root, the child's name padded to seven characters as the id in column 1 and its
// "name" in column 2, sorted by id.
void FillIdNameList(TPickerGrid& Grid, const std::string& NamesImg);

// Search: the list narrows to the rows that contain the trimmed text in any column, whatever the
// letter case.
void NarrowPickerList(TPickerGrid& Grid, const QString& Text);

// Round to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double Value);
// A random integer from Round(X - 100) up to Round(X + 100) less one: where a picker drops
// something beside the avatar at X.
int RandomXNear(double X);
