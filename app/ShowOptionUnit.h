#pragma once
// The "Display" dialog: switches the scene's 20 display flags on and off, edits the character name
// shown under the avatar and the text of the scrolling banner.
#include <array>
#include <string>

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One check box of the dialog: its control name, caption and tag; the tag selects the flag.
struct TDisplayFlagBox {
  const char* Name;
  const char* Caption;
  int Tag;
  bool CheckedAtStart;  // the flag's default
};

class TShowOptionForm : public QDialog {
public:
  static constexpr int FlagCount = 20;
  static constexpr int NameMaxLength = 25;
  // The boxes in their order on the form.
  static const std::array<TDisplayFlagBox, FlagCount> Boxes;

  // A new label ring shows the name typed in the newest dialog alive.
  explicit TShowOptionForm(QWidget* Parent = nullptr);
  ~TShowOptionForm() override;

  // The display flag a tag selects (0..19); nullptr for any other tag.
  static bool* FlagOfTag(int Tag);

  QCheckBox* CheckBoxOfTag(int Tag) const;
  QLineEdit* Edit1() const { return FEdit1; }
  QLineEdit* Edit2() const { return FEdit2; }
  QPushButton* Button1() const { return FButton1; }
  // The character name as typed (Edit1), UTF-8.
  std::string CharacterName() const;

  // Inverts the flag of the tag and gives the focus back.
  void CheckBox1Click(int Tag);
  // "OK": the character name goes to the name box, which re-renders at its next step.
  void Button1Click();

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  void FocusBack();

  std::array<QCheckBox*, FlagCount> FBoxes{};  // by tag
  QLabel* FLabel1 = nullptr;
  QLineEdit* FEdit1 = nullptr;
  QLineEdit* FEdit2 = nullptr;
  QPushButton* FButton1 = nullptr;
};
