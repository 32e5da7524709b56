#pragma once
// The "Actions" form: lists every action of the character body and plays the chosen one on the
// avatar. It holds only the play state (ActionPlayer in world/TolloCharacter.h); the avatar's parts
// read it at every step and run the action.
#include <QString>
#include <QStringList>

#include "app/PickerForm.h"

class QCloseEvent;
class QListWidget;
class QPushButton;

class TPlayActionForm : public TPickerForm {
public:
  static constexpr int ClientWidth = 270;
  static constexpr int ItemHeight = 18;
  // The body whose top-level children are the actions.
  static constexpr const char* BodyImg = "00002000.img";

  explicit TPlayActionForm(QWidget* Parent = nullptr);

  QListWidget* ListBox1() const { return FListBox1; }
  QPushButton* Button1() const { return FButton1; }
  // The names the list shows, in order.
  QStringList ActionNames() const;

  // "Play": the selected action starts again from its first frame and plays once in place of the
  // avatar's own choice. Without a selection it does nothing.
  void Button1Click();
  // A click on the list: the choice becomes the action the avatar reads; the focus goes back.
  void ListBox1Click();

protected:
  // The first activation fills the list from the body in the Character archive.
  void Fill() override;
  // Closing the form ends the playing.
  void closeEvent(QCloseEvent* Event) override;

private:
  void SelectionChanged();

  QListWidget* FListBox1 = nullptr;
  QPushButton* FButton1 = nullptr;
};
