#pragma once
// The "Save Map" dialog: renders the whole current map, bound to bound, into one texture and writes
// it as "<map id>-<map name>.png" beside the program. Its two choices shift and scale the back
// layer's vertical placement, since backgrounds are placed for the screen and not for a whole-map
// picture.
#include <string>

#include <QDialog>
#include <QString>

class IMessageBoxes;
class QComboBox;
class QPushButton;

// Replaces every character OldChars[i] in Text by NewChars[i], for i in order. The two lists must be
// equally long (BrackenmoorError "Assertion failure" otherwise).
QString ReplaceChars(const QString& OldChars, const QString& NewChars, QString Text);

// Text from game data made safe as a piece of one file name in a given folder: path separators,
// control characters and ".." become "_". UTF-8 in and out.
std::string CleanFileNamePart(const std::string& Text);

// The map-name part of the saved file's name: "<" and ">" become "(" and ")", and the name is cut to
// its first 9 characters when it then holds "(". Path separators ("/", "\"), control characters and
// ".." become "_", so that the name stays one file name. UTF-8 in and out.
std::string SavedMapName(const std::string& MapName);
// The map-id part (the id can come from a map's info/link text): cleaned as the name is.
std::string SavedMapID(const std::string& MapID);
// "<SavedMapID(MapID)>-<SavedMapName(MapName)>.png".
std::string SavedMapFileName(const std::string& MapID, const std::string& MapName);

class TSaveMapForm : public QDialog {
public:
  // Messages: not owned; reports the outcome of a save.
  explicit TSaveMapForm(IMessageBoxes& Messages, QWidget* Parent = nullptr);

  QComboBox* ComboBox1() const { return FComboBox1; }  // "Return Y Position"
  QComboBox* ComboBox2() const { return FComboBox2; }  // "Ratio"
  QPushButton* Button1() const { return FButton1; }    // "Save"

  // Where the picture goes; the program's folder unless set.
  void SetOutputFolder(const std::string& Folder) { FOutputFolder = Folder; }
  std::string OutputFolder() const;

  // "Save": renders the loaded map into one picture and writes it. Returns the path written, or
  // an empty string when nothing was written (no scene, a map too large for the graphics device,
  // or a failed write; each but the first is reported).
  std::string Button1Click();

private:
  IMessageBoxes& FMessages;
  QComboBox* FComboBox1 = nullptr;
  QComboBox* FComboBox2 = nullptr;
  QPushButton* FButton1 = nullptr;
  std::string FOutputFolder;
};
