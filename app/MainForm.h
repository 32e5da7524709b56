#pragma once
// The main window: edition choice, game folder, map list with search and minimap preview, LOAD MAP,
// mode and display size, the tool strip, and the render window with the frame loop behind it.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QMainWindow>

#include "app/DisplaySizes.h"
#include "app/FrameLoop.h"
#include "app/GameArchives.h"
#include "world/TolloMap.h"

class IFolderBrowser;
class IMessageBoxes;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStandardItemModel;
class QStringListModel;
class QTabWidget;
class QTableView;
class TAvatarForm;
class TOptionsForm;
class TRenderForm;
class TSelectFolderForm;
class TSetScreenForm;
class TWorldMapForm;
class TXQIMGEntry;

namespace gfx {
class TextRenderer;
}
namespace input {
class KeyboardState;
class KeyboardFilter;
}  // namespace input
namespace timing {
class Clock;
class FrameTimer;
}  // namespace timing

// Calls into the parts of the program that plug into the shell (map loader, avatar, in-game GUI,
// music, canvas decoding). An empty hook is a part that is not there; the shell keeps the order
// of the remaining steps.
struct TShellHooks {
  // Loads the map (the map loader).
  std::function<void(const std::string& MapID)> LoadMap;
  // The first portal of type 0 of the loaded map, if any.
  std::function<std::optional<TCameraPoint>()> SpawnPoint;
  // Places the avatar at (S.X, S.Y - 10) on the foothold below (S.X, S.Y - 2), falling, and the pet,
  // familiar and android on it.
  std::function<void(TCameraPoint S)> PlaceAvatar;
  // The sprite engines' visible size.
  std::function<void(TSize Size)> SetEngineVisibleSize;
  // The display size changed: DisplayOffsetY and the backgrounds' re-placement.
  std::function<void(TSize Size, int DisplayOffsetY)> DisplaySizeChanged;
  // The render window was resized: the in-game status-bar windows' layout.
  std::function<void()> LayoutInGameWindows;
  // After the archives of a folder are open: the set-effect, item-effect and saddle lists.
  std::function<void(TGameArchives& Archives)> LoadEffectLists;
  // A canvas node decoded to a picture (the minimap preview).
  std::function<QImage(TXQIMGEntry* Canvas)> DecodeCanvas;
  // The chat edit box: key down (true when it took the key), key press, Enter, Esc.
  std::function<bool(int Key)> ChatKeyDown;
  std::function<void(const QString& Text)> ChatKeyPress;
  std::function<void()> ChatEnter;
  std::function<void()> ChatEscape;
  // True while a chat line is being typed in the scene: the game keyboard then records no key.
  std::function<bool()> ChatTyping;
  // Background music muted (true) or resumed (false).
  std::function<void(bool Muted)> SetMusicMuted;
  // Mouse press (at a point of the display) and release on the render window (the in-game cursor,
  // the chat order and its typing); Returning: the press brings the main window back from another
  // window (a dialog beside it), which the window system makes the keys' window again.
  std::function<void(int X, int Y, bool Returning)> RenderMouseDown;
  std::function<void()> RenderMouseUp;
};

struct TMainFormServices {
  IMessageBoxes* Messages = nullptr;        // default: message boxes
  IFolderBrowser* FolderBrowser = nullptr;  // default: the Qt folder chooser
  timing::Clock* Clock = nullptr;           // default: the process clock
  std::string FolderListPath;               // default: "FolderList.dat" beside the executable
  std::vector<TSize> DisplayModes;          // default: the sizes of the screens
};

class TMainForm : public QMainWindow {
public:
  static constexpr const char* Caption = "Brackenmoor  v3.5";
  // Shown when a folder opens but no map can be read from it.
  static constexpr const char* NoMapsMessage =
      "No map could be read from this folder. If its archives belong to another edition, choose that "
      "edition in the edition box and open the folder again.";

  explicit TMainForm(TMainFormServices Services = {}, QWidget* Parent = nullptr);
  ~TMainForm() override;

  TShellHooks& Hooks() { return FHooks; }
  TSceneHooks& SceneHooks();
  TFrameLoop& FrameLoop() { return *FFrameLoop; }
  timing::FrameTimer& FrameTimer() { return *FFrameTimer; }
  input::KeyboardState& Keyboard() { return *FKeyboard; }
  TRenderForm* RenderForm() const { return FRenderForm; }
  TSelectFolderForm* SelectFolderForm() const { return FSelectFolderForm; }
  TSetScreenForm* ScaleForm() const { return FScaleForm; }
  TOptionsForm* OptionsForm() const { return FOptionsForm; }
  TWorldMapForm* WorldMapForm() const { return FWorldMapForm; }
  TAvatarForm* AvatarBuilder() const { return FAvatarForm; }

  // Controls.
  QComboBox* ComboKey() const { return FComboKey; }
  QPushButton* OpenKZFolder() const { return FOpenKZFolder; }
  QLabel* Image1() const { return FImage1; }
  QPushButton* LoadMapButton() const { return FLoadMapButton; }
  QLineEdit* SearchMapEdit() const { return FSearchMapEdit; }
  QTabWidget* PageControl1() const { return FPageControl1; }
  QTableView* Grid() const { return FGrid; }
  QTableView* WorldMapGrid() const { return FWorldMapGrid; }
  QComboBox* ComboBox1() const { return FComboBox1; }
  QComboBox* ComboBox2() const { return FComboBox2; }
  const std::vector<QPushButton*>& ToolButtons() const { return FToolButtons; }
  QPushButton* ToolButton(const QString& Caption) const;

  // The game folder: archives (the process-wide set), decisions, map names and the map list rows
  // (all of them).
  TGameArchives& Archives() { return FArchives; }
  const TFolderSettings& Settings() const { return FSettings; }
  const TMapNameDict& MapNames() const { return ::MapNames; }
  const std::vector<std::string>& MapRows() const { return FMapRows; }
  // The rows the list shows now (after the search).
  std::vector<std::string> ShownMapRows() const;

  // Opens a checked game folder (the "Select Folder" dialog's hand-over). False when an archive
  // could not be opened (the error has then been shown and no archive stays open), and after the
  // first map load, when nothing changes.
  bool OpenGameFolder(const std::string& Folder);

  // Map choice and loading.
  void ChooseMap(const std::string& RowText);
  // LOAD MAP. A map that fails to load is reported with its id and the place of the failure; the
  // frame timer then stays as it was.
  void LoadCurrentMap();
  // The world-map list: the region files of the open Map archive (column 0, hidden) with their
  // captions (column 1), as the "World Map" tab lists them.
  std::vector<std::pair<std::string, std::string>> WorldMapRows() const;
  // A click on row Row of the world-map list: the world-map window shows that region.
  void ChooseWorldMapRegion(int Row);
  // A press on a world-map spot: loads map MapID and places everything as LOAD MAP does (nothing for
  // no id or the current map). A map missing from the archives, or one that fails to load, is
  // reported and the running scene goes on.
  void LoadWorldMapSpot(const std::string& MapID);
  // The map module's state of the chosen and the loaded map.
  const std::string& CurrentMapID() const { return ::CurrentMapID; }
  const std::string& LoadedMapID() const { return ::LoadedMapID; }
  bool MapHasMiniMap() const { return ::MapHasMiniMap; }
  TXQIMGEntry* MiniMapEntry() const { return ::MiniMapEntry; }
  int MiniMapWidth() const { return ::MiniMapWidth; }
  int MiniMapHeight() const { return ::MiniMapHeight; }

  // Display size, scale, full screen.
  void ApplyDisplaySize(const std::string& Text);
  void ApplyScalePreset(int Tag);
  void EnterFullScreen();
  void LeaveFullScreen();
  int RenderMode() const { return FRenderMode; }
  int DisplayOffsetY() const { return ::DisplayOffsetY; }
  // The camera (the main engine's WorldX, WorldY).
  TCameraPoint World() const;

  // One frame, as the frame timer runs it (exceptions reported once, never thrown).
  void RunFrame();
  // Reads the composed frame of the render window (for checks).
  QImage GrabRenderFrame();

  // The checkerboard behind the avatar previews, 512 x 512 B,G,R,A pixels.
  static std::vector<std::uint32_t> CheckerPixels();

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void BuildControls();
  void SetUp();
  void LayoutFor(TSize RenderSize);
  void SetFixedClient(TSize Size);
  void CentreOnScreen();
  void SetEditionEnabled(bool Enabled);
  void SetFolderControlsEnabled(bool Enabled);
  void FillMapList(const std::vector<std::string>& Rows);
  void ApplySearch();
  void Present(const std::function<void()>& RenderScene);
  void DrawScanlines();
  void OnRenderResized();
  bool HandleMainKeyDown(QKeyEvent* Event);
  void ClearActiveControl();
  // Logs Text when it differs from the error before it; shows it in a message box the first time
  // it comes in this run.
  void ReportFrameError(const std::string& Text);
  // Runs Work, reporting what it throws as a frame error.
  void GuardFrame(const std::function<void()>& Work);
  // Loads CurrentMapID and places the avatar, its companions and the camera at the spawn point;
  // enables the frame timer and, at the first load, the tool strip. A failing load is reported
  // (naming the chosen list row's link when FromMapList) and leaves the frame timer as it was; a
  // failing first load leaves nothing behind (ReleaseFailedFirstLoad).
  bool LoadAndPlace(bool FromMapList);
  // Everything a first load that failed made goes (the in-game windows, the sprites, the caches and
  // their textures, the music), and the folder and the edition are free to change again.
  void ReleaseFailedFirstLoad();
  void FillWorldMapList();

  TMainFormServices FServices;
  std::unique_ptr<IMessageBoxes> FOwnMessages;
  std::unique_ptr<IFolderBrowser> FOwnBrowser;
  TShellHooks FHooks;

  std::unique_ptr<input::KeyboardState> FKeyboard;
  std::unique_ptr<input::KeyboardFilter> FKeyboardFilter;
  std::unique_ptr<timing::FrameTimer> FFrameTimer;
  std::unique_ptr<TFrameLoop> FFrameLoop;

  // Graphics: the text renderer behind GameTextRenderer and the scaled modes' target.
  std::unique_ptr<gfx::TextRenderer> FTextRenderer;
  TTexture FScreenTarget;
  TSize FScreenTargetSize;
  // The checkerboard behind the avatar previews.
  TTexture FCheckerTexture;

  // Controls.
  QWidget* FCentral = nullptr;
  QComboBox* FComboKey = nullptr;
  QLabel* FLabel2 = nullptr;
  QPushButton* FOpenKZFolder = nullptr;
  QFrame* FShape2 = nullptr;
  QLabel* FImage1 = nullptr;
  QPushButton* FLoadMapButton = nullptr;
  QLabel* FLabel1 = nullptr;
  QLineEdit* FSearchMapEdit = nullptr;
  QTabWidget* FPageControl1 = nullptr;
  QTableView* FGrid = nullptr;
  QStringListModel* FGridModel = nullptr;
  QTableView* FWorldMapGrid = nullptr;
  QStandardItemModel* FWorldMapModel = nullptr;
  TWorldMapForm* FWorldMapForm = nullptr;
  QWidget* FGroupBox2 = nullptr;
  QComboBox* FComboBox2 = nullptr;
  QComboBox* FComboBox1 = nullptr;
  QScrollArea* FToolStrip = nullptr;
  std::vector<QPushButton*> FToolButtons;
  QFrame* FShape1 = nullptr;
  QPushButton* FToolPanel = nullptr;
  QLabel* FLoadingLabel = nullptr;
  TRenderForm* FRenderForm = nullptr;
  TSelectFolderForm* FSelectFolderForm = nullptr;
  TSetScreenForm* FScaleForm = nullptr;
  TOptionsForm* FOptionsForm = nullptr;
  TAvatarForm* FAvatarForm = nullptr;

  // State.
  TGameArchives FArchives{TGameArchives::SharedSet{}};
  TFolderSettings FSettings;
  std::vector<std::string> FMapRows;
  TMiniMapPreview FMiniMap;
  int FRenderMode = 0;
  TSize FMonitorSize;
  bool FSetUpDone = false;
  bool FFirstLoadDone = false;
  // Set by a load attempt: from then on the folder and the edition stay as they are, unless that
  // attempt was the first and failed.
  bool FFolderLocked = false;
  // The id of the row last chosen in the map list (CurrentMapID is its info/link target, if any).
  std::string FChosenMapID;
  std::string FChosenLinkTarget;
  bool FFullScreen = false;
  bool FDragging = false;
  QPoint FPressPoint;
  std::string FLastFrameError;
  // The texts of the frame errors shown so far in this run.
  std::set<std::string> FShownFrameErrors;
};
