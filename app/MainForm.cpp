#include "app/MainForm.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QScrollArea>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>

#include "app/AvatarFormUnit.h"
#include "app/AvatarPreview.h"
#include "app/PreviewPanel.h"
#include "app/ChairformUnit.h"
#include "app/EffectPickerForms.h"
#include "app/AndroidFormUnit.h"
#include "app/FamiliarFormUnit.h"
#include "app/GuiHooks.h"
#include "app/Hints.h"
#include "app/ImageInfoUnit.h"
#include "app/ItemPickerForms.h"
#include "app/MobFormUnit.h"
#include "app/MorphFormUnit.h"
#include "app/NpcFormUnit.h"
#include "app/PetFormUnit.h"
#include "app/PlayActionFormUnit.h"
#include "app/ReactorFormUnit.h"
#include "app/RenderWindow.h"
#include "app/SaveMapFormUnit.h"
#include "app/ScaleForms.h"
#include "app/SelectFolderForm.h"
#include "app/TagPickerForms.h"
#include "app/ShellServices.h"
#include "app/ShowOptionUnit.h"
#include "app/SkillFormUnit.h"
#include "app/DamageSkinFormUnit.h"
#include "app/TamingMobFormUnit.h"
#include "app/WorldHooks.h"
#include "app/WorldMapFormUnit.h"
#include "core/Global.h"
#include "core/KeyHandler.h"
#include "core/XqUtils.h"
#include "gui/UI_Utils.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/TextRenderer.h"
#include "platform/gfx/Texture.h"
#include "platform/input/Keyboard.h"
#include "platform/timing/Clock.h"
#include "platform/timing/FrameTimer.h"
#include "world/Footholds.h"
#include "world/MobInfo.h"
#include "world/Skill.h"
#include "world/Npc.h"
#include "world/TolloCharacter.h"
#include "world/WorldReset.h"

namespace {

// The tool strip in strip order: object name and caption.
struct ToolButtonInfo {
  const char* Name;
  const char* Caption;
};
constexpr ToolButtonInfo kToolButtons[] = {
    {"DisplayButton", "Display"},
    {"SaveMapButton", "Save Map"},
    {"FullscreenButton", "Full Screen"},
    {"ScreeenSetButton", "Scale"},
    {"AvatarButton1", "Avatar"},
    {"ChairButton1", "Chair"},
    {"DropMobButton1", "Mob"},
    {"DropNpcButton1", "Npc"},
    {"TamingMobButton", "Mount"},
    {"CashButton", "Cash Effect"},
    {"MorphButton", "Morph"},
    {"DamageButton", "Damage Skin"},
    {"PicInfoButton", "Obj Info"},
    {"MedalButton", "Medal"},
    {"NickNameButton", "Title"},
    {"LabelRingButton", "Ring"},
    {"PetButton", "Pet"},
    {"FamiliarButton", "Familiar"},
    {"SkillButton", "Skill"},
    {"AndroidButton", "Android"},
    {"OptionButton", "Options"},
    {"ConsumeButton", "Consume"},
    {"CashButton2", "Cash"},
    {"EtcButton", "Etc"},
    {"PlayActionButton", "Actions"},
    {"TotemEffectButton", "Totem Eff"},
    {"SoulEffectButton", "Soul Effect"},
    {"ReactorButton", "Reactor"},
    {"ChatRingButton", "Chat Ring"},
    {"EffectRingButton", "Effect Ring"},
};

constexpr int kLeftColumn = 8;
constexpr int kLeftWidth = 204;
constexpr int kListTop = 254;
constexpr int kBottomPanelHeight = 18;
constexpr gfx::Color kClearColor = 0xFFFFC800u;

// Runs its function when the scope ends, also by an exception.
template <class F>
class TAtExit {
public:
  explicit TAtExit(F Function) : FFunction(std::move(Function)) {}
  ~TAtExit() { FFunction(); }
  TAtExit(const TAtExit&) = delete;
  TAtExit& operator=(const TAtExit&) = delete;

private:
  F FFunction;
};

std::vector<TSize> ScreenSizes() {
  std::vector<TSize> sizes;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QSize size = screen->size();
    sizes.push_back({size.width(), size.height()});
  }
  return sizes;
}

}  // namespace

TMainForm::TMainForm(TMainFormServices Services, QWidget* Parent)
    : QMainWindow(Parent), FServices(std::move(Services)) {
  if (!FServices.Messages) {
    FOwnMessages = std::make_unique<TQtMessageBoxes>();
    FServices.Messages = FOwnMessages.get();
  }
  if (!FServices.FolderBrowser) {
    FOwnBrowser = std::make_unique<TQtFolderBrowser>();
    FServices.FolderBrowser = FOwnBrowser.get();
  }
  timing::Clock& clock = FServices.Clock ? *FServices.Clock : timing::ProcessClock();
  FKeyboard = std::make_unique<input::KeyboardState>();
  FKeyboardFilter = std::make_unique<input::KeyboardFilter>(*FKeyboard);
  // A line typed into the in-game chat is the chat box's: it casts no skill and moves nothing.
  FKeyboard->SetHeldBack([this] { return FHooks.ChatTyping && FHooks.ChatTyping(); });
  // The main window previews every key of its own controls (Esc in full screen, Alt, the chat line).
  // The game keyboard's filter goes in last so that it runs first and sees every key, the
  // swallowed Alt included.
  qApp->installEventFilter(this);
  qApp->installEventFilter(FKeyboardFilter.get());
  FFrameTimer = std::make_unique<timing::FrameTimer>(&clock);
  FFrameLoop = std::make_unique<TFrameLoop>(clock, *FKeyboard);
  TSceneHooks& scene = FFrameLoop->Hooks();
  scene.Present = [this](const std::function<void()>& render) { Present(render); };
  scene.AvatarPreviews = [this] { RenderAvatarPreviews(FAvatarForm, FCheckerTexture); };
  ConnectWorld(FHooks, scene);
  ConnectGui(FHooks, scene);

  setWindowTitle(QString::fromLatin1(Caption));
  setMaximumSize(5000, 5000);
  BuildControls();
}

TMainForm::~TMainForm() {
  qApp->removeEventFilter(this);
  qApp->removeEventFilter(FKeyboardFilter.get());
  FFrameTimer->SetEnabled(false);
  // GL objects go while the render window's context exists (the window is freed after this body).
  FRenderForm->Device().MakeCurrent();
  // The in-game windows and their textures go first: they refer to the archives' nodes.
  FinalizeUIUtils();
  SpriteEngine.reset();
  FinalizeMobInfo();
  GameKeyboard = nullptr;
  for (auto& engine : LayerEngines) engine.reset();
  FootholdTree.reset();
  AvatarData.clear();
  // The map module's references into the archives go with them.
  MapRoot = nullptr;
  ::MiniMapEntry = nullptr;
  MapLoaded = false;
  FMiniMap = {};
  // The archives; the map and long-lived texture caches and both path caches with them.
  FArchives.Clear();
  // Sound effects go before the sound output closes (after the last form).
  SoundList.clear();
  DropData.clear();
  GameTextRenderer = nullptr;
  FTextRenderer.reset();
  gfx::DestroyTexture(FScreenTarget);
  gfx::DestroyTexture(FCheckerTexture);
  gfx::DestroyTexture(AvatarTargetTexture);
  AvatarTargetTexture = {};
  AvatarPreviewDevice = nullptr;
  AvatarCropDevice = nullptr;
  // The canvas and the device belong to the render window.
  GameCanvas = TGameCanvas();
  GameDevice = nullptr;
}

TCameraPoint TMainForm::World() const {
  const TSceneHooks& scene = FFrameLoop->Hooks();
  return scene.GetWorld ? scene.GetWorld() : TCameraPoint{};
}

TSceneHooks& TMainForm::SceneHooks() { return FFrameLoop->Hooks(); }

QPushButton* TMainForm::ToolButton(const QString& Caption) const {
  for (QPushButton* button : FToolButtons) {
    if (button->text() == Caption) return button;
  }
  return nullptr;
}

void TMainForm::BuildControls() {
  FCentral = new QWidget(this);
  setCentralWidget(FCentral);

  FComboKey = new QComboBox(FCentral);
  FComboKey->setObjectName(QStringLiteral("ComboKey"));
  FComboKey->addItems({QStringLiteral("ZRA/ZRB/ZRC(new)"), QStringLiteral("ZRA(old)"), QStringLiteral("ZRD/ZRB(old)")});
  FComboKey->setCurrentIndex(0);
  FComboKey->setGeometry(kLeftColumn, 8, kLeftWidth - 4, 22);
  QObject::connect(FComboKey, &QComboBox::currentIndexChanged, this, [this](int index) {
    Guarded(FServices.Messages, this, [index] {
      if (index >= 0 && index < static_cast<int>(ArchiveFormat::EditionIVs.size())) {
        ArchiveKeyIV = ArchiveFormat::EditionIVs[index];
      }
    });
    ClearActiveControl();
  });

  FLabel2 = new QLabel(QStringLiteral("KZ Folder"), FCentral);
  FLabel2->setGeometry(kLeftColumn, 38, 100, 18);
  FOpenKZFolder = new QPushButton(QStringLiteral("..."), FCentral);
  FOpenKZFolder->setObjectName(QStringLiteral("OpenKZFolder"));
  FOpenKZFolder->setGeometry(kLeftColumn + 142, 35, 58, 24);
  QObject::connect(FOpenKZFolder, &QPushButton::clicked, this, [this] {
    Guarded(FServices.Messages, this, [this] {
      FSelectFolderForm->show();
      FSelectFolderForm->raise();
      ClearActiveControl();
    });
  });

  FShape2 = new QFrame(FCentral);
  FShape2->setFrameShape(QFrame::Box);
  FShape2->setGeometry(kLeftColumn, 64, 200, 124);
  FImage1 = new QLabel(FShape2);
  FImage1->setObjectName(QStringLiteral("Image1"));
  FImage1->setGeometry(1, 1, 198, 122);
  FImage1->setScaledContents(true);

  FLoadMapButton = new QPushButton(QStringLiteral("LOAD MAP"), FCentral);
  FLoadMapButton->setObjectName(QStringLiteral("LoadMapButton"));
  FLoadMapButton->setGeometry(kLeftColumn, 194, 200, 28);
  FLoadMapButton->setEnabled(false);
  QObject::connect(FLoadMapButton, &QPushButton::clicked, this,
                   [this] { Guarded(FServices.Messages, this, [this] { LoadCurrentMap(); }); });

  FLabel1 = new QLabel(QStringLiteral("Search"), FCentral);
  FLabel1->setGeometry(kLeftColumn, 229, 50, 18);
  FSearchMapEdit = new QLineEdit(FCentral);
  FSearchMapEdit->setObjectName(QStringLiteral("SearchMapEdit"));
  FSearchMapEdit->setGeometry(kLeftColumn + 52, 226, 148, 22);
  FSearchMapEdit->setEnabled(false);
  QObject::connect(FSearchMapEdit, &QLineEdit::textChanged, this,
                   [this] { Guarded(FServices.Messages, this, [this] { ApplySearch(); }); });

  FPageControl1 = new QTabWidget(FCentral);
  FPageControl1->setObjectName(QStringLiteral("PageControl1"));
  FGridModel = new QStringListModel(this);
  FGrid = new QTableView();
  FGrid->setObjectName(QStringLiteral("Grid"));
  FGrid->setModel(FGridModel);
  FGrid->horizontalHeader()->hide();
  FGrid->verticalHeader()->hide();
  FGrid->setColumnWidth(0, 180);
  FGrid->verticalHeader()->setDefaultSectionSize(15);
  FGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QObject::connect(FGrid, &QTableView::clicked, this, [this](const QModelIndex& index) {
    Guarded(FServices.Messages, this, [this, &index] { ChooseMap(index.data().toString().toStdString()); });
  });
  FWorldMapGrid = new QTableView();
  FWorldMapGrid->setObjectName(QStringLiteral("WorldMapGrid"));
  FWorldMapModel = new QStandardItemModel(0, 2, this);
  FWorldMapGrid->setModel(FWorldMapModel);
  FWorldMapGrid->horizontalHeader()->hide();
  FWorldMapGrid->verticalHeader()->hide();
  FWorldMapGrid->verticalHeader()->setDefaultSectionSize(17);
  FWorldMapGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FWorldMapGrid->setColumnHidden(0, true);
  FWorldMapGrid->setColumnWidth(1, 180);
  FWorldMapGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FWorldMapGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FWorldMapGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QObject::connect(FWorldMapGrid, &QTableView::clicked, this, [this](const QModelIndex& index) {
    Guarded(FServices.Messages, this, [this, &index] { ChooseWorldMapRegion(index.row()); });
  });
  FPageControl1->addTab(FGrid, QStringLiteral("Map"));
  FPageControl1->addTab(FWorldMapGrid, QStringLiteral("World Map"));
  FPageControl1->setEnabled(false);
  QObject::connect(FPageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    FLoadMapButton->setEnabled(index == 0 && !FMapRows.empty());
    // The world-map window follows the tab; before a region is chosen it stays out of sight.
    if (index == 0) {
      FWorldMapForm->close();
    } else if (FWorldMapForm->HasShownRegion()) {
      FWorldMapForm->show();
      FWorldMapForm->raise();
    }
    ClearActiveControl();
  });
  FLoadingLabel = new QLabel(QStringLiteral("Loading..."), FGrid);
  QFont loadingFont = FLoadingLabel->font();
  loadingFont.setPixelSize(20);
  FLoadingLabel->setFont(loadingFont);
  FLoadingLabel->setStyleSheet(QStringLiteral("color: black"));
  FLoadingLabel->setGeometry(20, 100, 160, 28);
  FLoadingLabel->hide();

  FGroupBox2 = new QFrame(FCentral);
  FGroupBox2->setObjectName(QStringLiteral("AdvGroupBox2"));
  auto* label5 = new QLabel(QStringLiteral("Mode"), FGroupBox2);
  label5->setGeometry(6, 6, 40, 18);
  FComboBox2 = new QComboBox(FGroupBox2);
  FComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  FComboBox2->addItems({QStringLiteral("Play Mode"), QStringLiteral("Viewer Mode")});
  FComboBox2->setGeometry(48, 4, 120, 22);
  QObject::connect(FComboBox2, &QComboBox::currentIndexChanged, this, [this](int index) {
    ViewMode = index == 1 ? 1 : 0;
    ClearActiveControl();
  });
  auto* label4 = new QLabel(QStringLiteral("Size"), FGroupBox2);
  label4->setGeometry(6, 34, 40, 18);
  FComboBox1 = new QComboBox(FGroupBox2);
  FComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  FComboBox1->setGeometry(48, 32, 120, 22);
  QObject::connect(FComboBox1, &QComboBox::textActivated, this, [this](const QString& text) {
    Guarded(FServices.Messages, this, [this, &text] { ApplyDisplaySize(text.toStdString()); });
  });

  FToolStrip = new QScrollArea(FGroupBox2);
  FToolStrip->setObjectName(QStringLiteral("scScrollPanel1"));
  FToolStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FToolStrip->setFrameShape(QFrame::NoFrame);
  auto* strip = new QWidget();
  int x = 0;
  for (const ToolButtonInfo& info : kToolButtons) {
    auto* button = new QPushButton(QString::fromLatin1(info.Caption), strip);
    button->setObjectName(QString::fromLatin1(info.Name));
    const int width = std::max(56, button->fontMetrics().horizontalAdvance(button->text()) + 16);
    button->setGeometry(x, 0, width, 50);
    button->setEnabled(false);
    button->setFocusPolicy(Qt::NoFocus);
    x += width + 2;
    FToolButtons.push_back(button);
  }
  strip->setFixedSize(x, 50);
  FToolStrip->setWidget(strip);

  FShape1 = new QFrame(FCentral);
  FShape1->setFrameShape(QFrame::Box);
  FRenderForm = new TRenderForm(FCentral);
  FRenderForm->setObjectName(QStringLiteral("RenderForm"));
  FRenderForm->OnResized = [this] { OnRenderResized(); };
  FRenderForm->OnRedraw = [this] {
    // The scene once more as the last frame showed it: the banner keeps its place.
    const float banner = FFrameLoop->BannerX();
    GuardFrame([this] { Present([this] { FFrameLoop->RenderScene(); }); });
    FFrameLoop->SetBannerX(banner);
  };
  FRenderForm->Events.OnMouseDown = [this](TMouseButton, TShiftState, int X, int Y) {
    // The window system hands the keys back to this window after the press.
    const bool returning = QGuiApplication::focusWindow() != windowHandle();
    if (FHooks.RenderMouseDown) Guarded(FServices.Messages, this, [&] { FHooks.RenderMouseDown(X, Y, returning); });
  };
  FRenderForm->Events.OnMouseUp = [this](TMouseButton, TShiftState, int, int) {
    if (FHooks.RenderMouseUp) Guarded(FServices.Messages, this, [this] { FHooks.RenderMouseUp(); });
  };

  FToolPanel = new QPushButton(QStringLiteral("Brackenmoor"), FCentral);
  FToolPanel->setObjectName(QStringLiteral("AdvToolPanel1"));
  FToolPanel->setFlat(true);
  FToolPanel->setFocusPolicy(Qt::NoFocus);
  QObject::connect(FToolPanel, &QPushButton::clicked, this, [this] { ClearActiveControl(); });

  // Tool strip: the buttons whose forms are part of this window.
  QObject::connect(ToolButton(QStringLiteral("Full Screen")), &QPushButton::clicked, this,
                   [this] { Guarded(FServices.Messages, this, [this] { EnterFullScreen(); }); });
  QObject::connect(ToolButton(QStringLiteral("Scale")), &QPushButton::clicked, this, [this] {
    FScaleForm->show();
    FScaleForm->raise();
  });
  QObject::connect(ToolButton(QStringLiteral("Options")), &QPushButton::clicked, this, [this] {
    FOptionsForm->show();
    FOptionsForm->raise();
  });

  // Dialogs.
  // "Display" and "Save Map" (found by their object names).
  auto* showOptionForm = new TShowOptionForm(this);
  showOptionForm->setObjectName(QStringLiteral("ShowOptionForm"));
  QObject::connect(ToolButton(QStringLiteral("Display")), &QPushButton::clicked, this, [showOptionForm] {
    showOptionForm->show();
    showOptionForm->raise();
  });
  auto* saveMapForm = new TSaveMapForm(*FServices.Messages, this);
  saveMapForm->setObjectName(QStringLiteral("SaveMapForm"));
  QObject::connect(ToolButton(QStringLiteral("Save Map")), &QPushButton::clicked, this, [saveMapForm] {
    saveMapForm->show();
    saveMapForm->raise();
  });
  // "Mob", "Npc" and "Obj Info" (found by their object names); "Obj Info" is closed and shown again
  // so that it rebuilds its list.
  auto* addMobForm = new TAddMobForm(this);
  addMobForm->SetMessages(FServices.Messages);
  QObject::connect(ToolButton(QStringLiteral("Mob")), &QPushButton::clicked, this, [addMobForm] {
    addMobForm->show();
    addMobForm->raise();
    addMobForm->activateWindow();
  });
  auto* addNpcForm = new TAddNpcForm(this);
  addNpcForm->SetMessages(FServices.Messages);
  QObject::connect(ToolButton(QStringLiteral("Npc")), &QPushButton::clicked, this, [addNpcForm] {
    addNpcForm->show();
    addNpcForm->raise();
    addNpcForm->activateWindow();
  });
  auto* imageInfoForm = new TImageInfoForm(this);
  imageInfoForm->SetMessages(FServices.Messages);
  QObject::connect(ToolButton(QStringLiteral("Obj Info")), &QPushButton::clicked, this, [imageInfoForm] {
    imageInfoForm->close();
    imageInfoForm->show();
    imageInfoForm->raise();
  });
  // "Avatar" (found by its object name).
  FAvatarForm = new TAvatarForm(this);
  FAvatarForm->SetMessages(FServices.Messages);
  QObject::connect(ToolButton(QStringLiteral("Avatar")), &QPushButton::clicked, this, [this] {
    FAvatarForm->show();
    FAvatarForm->raise();
    FAvatarForm->activateWindow();
  });
  // "Actions" (found by its object name).
  auto* playActionForm = new TPlayActionForm(this);
  playActionForm->SetMessages(FServices.Messages);
  QObject::connect(ToolButton(QStringLiteral("Actions")), &QPushButton::clicked, this, [playActionForm] {
    playActionForm->show();
    playActionForm->raise();
    playActionForm->activateWindow();
  });
  // "Reactor" (found by its object name).
  auto* reactorForm = new TReactorForm(this);
  reactorForm->SetMessages(FServices.Messages);
  QObject::connect(ToolButton(QStringLiteral("Reactor")), &QPushButton::clicked, this, [reactorForm] {
    reactorForm->show();
    reactorForm->raise();
    reactorForm->activateWindow();
  });
  // The name-tag, effect and item pickers (found by their object names).
  const auto AddPicker = [this](const char* Caption, TPickerForm* Form) {
    Form->SetMessages(FServices.Messages);
    QObject::connect(ToolButton(QString::fromLatin1(Caption)), &QPushButton::clicked, this, [Form] {
      Form->show();
      Form->raise();
      Form->activateWindow();
    });
  };
  AddPicker("Medal", new TMedalTagForm(this));
  AddPicker("Title", new TNickNameForm(this));
  AddPicker("Ring", new TLabelRingForm(this));
  AddPicker("Chat Ring", new TChatRingForm(this));
  AddPicker("Cash Effect", new TCashForm(this));
  AddPicker("Totem Eff", new TTotemEffectForm(this));
  AddPicker("Soul Effect", new TSoulEffectForm(this));
  AddPicker("Effect Ring", new TEffectRingForm(this));
  AddPicker("Consume", new TConsumeForm(this));
  AddPicker("Cash", new TCashForm2(this));
  AddPicker("Etc", new TEtcForm(this));
  AddPicker("Skill", new TSkillForm(this));
  AddPicker("Damage Skin", new TDamageSkinForm(this));
  AddPicker("Pet", new TPetForm(this));
  AddPicker("Mount", new TTamingMobForm(this));
  AddPicker("Chair", new TChairForm(this));
  AddPicker("Morph", new TMorphForm(this));
  AddPicker("Android", new TAndroidForm(this));
  // "Familiar" opens its form only for archives that know familiars.
  auto* familiarForm = new TFamiliarForm(this);
  familiarForm->SetMessages(FServices.Messages);
  QObject::connect(ToolButton(QStringLiteral("Familiar")), &QPushButton::clicked, this, [this, familiarForm] {
    if (!HasImgFile("String.xq/FamiliarSkill.img") && !HasImgFile("String.xq/Familiar.img")) {
      if (FServices.Messages) FServices.Messages->Information(this, "Older versions of .xq are not supported");
      return;
    }
    familiarForm->show();
    familiarForm->raise();
    familiarForm->activateWindow();
  });
  FWorldMapForm = new TWorldMapForm(this);
  FWorldMapForm->SetMessages(FServices.Messages);
  FWorldMapForm->OnSpotPress = [this](const std::string& id) { LoadWorldMapSpot(id); };
  FSelectFolderForm = new TSelectFolderForm(*FServices.FolderBrowser, *FServices.Messages, this);
  if (!FServices.FolderListPath.empty()) FSelectFolderForm->SetListPath(FServices.FolderListPath);
  FSelectFolderForm->OnOpenFolder = [this](const std::string& folder) { OpenGameFolder(folder); };
  FScaleForm = new TSetScreenForm(this);
  FScaleForm->OnPreset = [this](int tag) { Guarded(FServices.Messages, this, [this, tag] { ApplyScalePreset(tag); }); };
  FOptionsForm = new TOptionsForm(this);
  FOptionsForm->OnMute = [this](bool muted) {
    if (FHooks.SetMusicMuted) Guarded(FServices.Messages, this, [this, muted] { FHooks.SetMusicMuted(muted); });
  };

  LayoutFor({DisplaySize.X, DisplaySize.Y});
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FSetUpDone) return;
  FSetUpDone = true;
  Guarded(FServices.Messages, this, [this] { SetUp(); });
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Activation hands the keys to the form (and on to the game keyboard and the chat line).
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ClearActiveControl();
}

void TMainForm::SetUp() {
  ApplyHintTiming();
  Randomize();
  DisplaySize = TPoint{1024, 768};
  ViewMode = 0;
  // The graphics device of the render window, the canvas and the text renderer on it.
  GameDevice = &FRenderForm->Device();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    FMonitorSize = {screen->size().width(), screen->size().height()};
  }
  // The avatar builder's preview panels share the render window's textures.
  AvatarPreviewDevice = &FAvatarForm->Panel1()->Device();
  AvatarCropDevice = &FAvatarForm->Panel2()->Device();
  GameCanvas.Init(*GameDevice);
  // The avatar preview target and the checkerboard behind the previews.
  if (GameDevice->MakeCurrent()) {
    gfx::DestroyTexture(AvatarTargetTexture);
    AvatarTargetTexture = gfx::CreateTexture(4096, 4096, gfx::TextureKind::RenderTarget);
    const std::vector<std::uint32_t> checker = CheckerPixels();
    FCheckerTexture = gfx::CreateTextureFromPixels(512, 512, checker.data(), 512 * 4);
  }
  if (GameCanvas.Handle()) {
    FTextRenderer = std::make_unique<gfx::TextRenderer>(*GameCanvas.Handle(), std::size_t{512} * 512);
    FTextRenderer->SetFont("Segoe UI", 12);
  }
  GameTextRenderer = FTextRenderer.get();
  FFrameLoop->SetDrawTargets(GameCanvas.Handle(), FTextRenderer.get());
  GameKeyboard = FKeyboard.get();
  // The in-game GUI engine, on the render window's input.
  CreateGuiEngine(*FRenderForm);
  MapTextures.clear();
  ImageTextures.clear();
  // The main engine and the back and front layer engines.
  SpriteEngine = std::make_unique<TSpriteEngine>();
  SpriteEngine->Canvas = GameCanvas;
  SpriteEngine->VisibleWidth = 800;
  SpriteEngine->VisibleHeight = 600;
  for (auto& engine : LayerEngines) {
    engine = std::make_unique<TSpriteEngine>();
    engine->Canvas = GameCanvas;
    engine->VisibleWidth = 850;
  }
  FFrameTimer->SetEnabled(false);
  FFrameTimer->SetTimerEvent([this] { RunFrame(); });
  FFrameTimer->SetSpeed(60);
  FFrameTimer->SetMaxFrameRate(4000);
  // A frame runs when a step is due: frames in between would draw the same scene again.
  FFrameTimer->SetPacing([this] { return FFrameLoop->SecondsToNextStep(); });
  ArchiveKeyIV = 0;
  for (const char* name : {"FreeSounds", "DropMobTicks", "aaa"}) {
    if (!TimerTicks.count(name)) TTimers::AddTimer(name);
  }
  const std::vector<TSize> modes = FServices.DisplayModes.empty() ? ScreenSizes() : FServices.DisplayModes;
  const std::vector<std::string> sizes = BuildDisplaySizeList(modes);
  FComboBox1->clear();
  for (const std::string& size : sizes) FComboBox1->addItem(QString::fromStdString(size));
  FComboBox1->setCurrentIndex(InitialDisplaySizeIndex);
  ApplyDisplaySize(FComboBox1->currentText().toStdString());
}

void TMainForm::SetFixedClient(TSize Size) {
  setMinimumSize(Size.Width, Size.Height);
  setMaximumSize(Size.Width, Size.Height);
  resize(Size.Width, Size.Height);
}

void TMainForm::LayoutFor(TSize RenderSize) {
  const TMainLayout layout = MainLayoutFor(RenderSize);
  FRenderForm->setGeometry(TMainLayout::RenderLeft, TMainLayout::RenderTop, RenderSize.Width, RenderSize.Height);
  FShape1->setGeometry(TMainLayout::RenderLeft - 2, TMainLayout::RenderTop - 2, layout.Frame.Width,
                       layout.Frame.Height);
  FGroupBox2->setGeometry(TMainLayout::RenderLeft, 0, layout.GroupBoxWidth, TMainLayout::RenderTop - 4);
  FToolStrip->setGeometry(176, 2, std::max(0, layout.GroupBoxWidth - 180), TMainLayout::RenderTop - 8);
  FPageControl1->setGeometry(kLeftColumn, kListTop, kLeftWidth, std::max(0, layout.PageHeight));
  FToolPanel->setGeometry(0, layout.MainClient.Height - kBottomPanelHeight, layout.MainClient.Width,
                          kBottomPanelHeight);
  SetFixedClient(layout.MainClient);
}

void TMainForm::CentreOnScreen() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void TMainForm::ClearActiveControl() {
  if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == this) focus->clearFocus();
  setFocus();
}

void TMainForm::ApplyDisplaySize(const std::string& Text) {
  const auto size = ParseDisplaySize(Text);
  if (!size) return;
  if (FFullScreen) {
    FFullScreen = false;
    showNormal();
  }
  const int entry = FComboBox1->findText(QString::fromStdString(Text));
  if (entry >= 0 && entry != FComboBox1->currentIndex()) {
    const QSignalBlocker block(FComboBox1);
    FComboBox1->setCurrentIndex(entry);
  }
  DisplaySize = TPoint{size->Width, size->Height};
  LayoutFor(*size);
  if (FHooks.SetEngineVisibleSize) FHooks.SetEngineVisibleSize(*size);
  FFrameLoop->SetDisplaySize(size->Width, size->Height);
  if (FHooks.DisplaySizeChanged) FHooks.DisplaySizeChanged(*size, DisplayOffsetYFor(size->Height));
  CentreOnScreen();
  FRenderMode = 0;
  // The in-game windows follow the composed size also when the render window kept its size.
  OnRenderResized();
  ClearActiveControl();
}

void TMainForm::ApplyScalePreset(int Tag) {
  if (Tag < 0 || Tag >= static_cast<int>(ScalePresets.size())) return;
  const TScalePreset& preset = ScalePresets[Tag];
  if (FFullScreen) {
    FFullScreen = false;
    showNormal();
  }
  DisplaySize = TPoint{preset.Game.Width, preset.Game.Height};
  LayoutFor(preset.Window);
  if (FHooks.SetEngineVisibleSize) FHooks.SetEngineVisibleSize(preset.Game);
  FFrameLoop->SetDisplaySize(preset.Game.Width, preset.Game.Height);
  if (FHooks.DisplaySizeChanged) FHooks.DisplaySizeChanged(preset.Game, DisplayOffsetYFor(preset.Game.Height));
  CentreOnScreen();
  FRenderMode = 1;
  // The window size of a preset may be the one the render window has already: the in-game windows
  // are laid out for the new game size all the same.
  OnRenderResized();
}

void TMainForm::EnterFullScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (QGuiApplication::screens().isEmpty() || !screen || FMonitorSize.Width <= 0) return;
  FFullScreen = true;
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // A window manager takes the window to full screen by its state; where none runs, the state alone
  // changes nothing, so the window also covers the monitor by its own geometry.
  showFullScreen();
  setGeometry(QRect(screen->geometry().topLeft(), QSize(FMonitorSize.Width, FMonitorSize.Height)));
  FRenderForm->setGeometry(0, 0, FMonitorSize.Width, FMonitorSize.Height);
  FRenderForm->raise();
  FRenderMode = 2;
  activateWindow();
  ClearActiveControl();
}

void TMainForm::LeaveFullScreen() {
  if (!FFullScreen) return;
  FFullScreen = false;
  showNormal();
  LayoutFor({DisplaySize.X, DisplaySize.Y});
  CentreOnScreen();
  FRenderMode = 0;
  OnRenderResized();
}

void TMainForm::SetEditionEnabled(bool Enabled) { FComboKey->setEnabled(Enabled); }

void TMainForm::SetFolderControlsEnabled(bool Enabled) {
  FLoadMapButton->setEnabled(Enabled && FPageControl1->currentIndex() == 0);
  FSearchMapEdit->setEnabled(Enabled);
  FPageControl1->setEnabled(Enabled);
  FGrid->setEnabled(Enabled);
}

void TMainForm::FillMapList(const std::vector<std::string>& Rows) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(Rows.size()));
  for (const std::string& row : Rows) list.push_back(QString::fromStdString(row));
  FGridModel->setStringList(list);
  FGrid->setColumnWidth(0, 180);
}

std::vector<std::string> TMainForm::ShownMapRows() const {
  std::vector<std::string> rows;
  for (const QString& row : FGridModel->stringList()) rows.push_back(row.toStdString());
  return rows;
}

void TMainForm::ApplySearch() { FillMapList(FilterMapList(FMapRows, FSearchMapEdit->text().toStdString())); }

bool TMainForm::OpenGameFolder(const std::string& Folder) {
  // After the first map load attempt only maps change: sprites and the map refer into the open
  // archives, also when that load failed half-way.
  if (FFolderLocked) return false;
  // The old folder goes first: list, archives and decisions.
  FMapRows.clear();
  FillMapList({});
  FWorldMapModel->removeRows(0, FWorldMapModel->rowCount());
  FWorldMapForm->close();
  ::MapNames.clear();
  FMiniMap = {};
  ::MapHasMiniMap = false;
  ::MiniMapEntry = nullptr;
  FImage1->clear();
  FArchives.Clear();
  FSettings = {};
  NewArchiveLayout = false;
  UIStyle = 0;
  KoreanData = false;
  HasSkill001 = false;
  SetFolderControlsEnabled(false);
  FLoadingLabel->show();
  FLoadingLabel->repaint();
  GameFolder = Folder;
  const bool opened = Guarded(FServices.Messages, this, [&] {
    try {
      FSettings = OpenGameArchives(Folder, FArchives);
      NewArchiveLayout = FSettings.NewArchiveLayout;
      UIStyle = FSettings.UIStyle;
      KoreanData = FSettings.KoreanData;
      NpcFontSize = FSettings.NpcFontSize;
      HasSkill001 = FSettings.HasSkill001;
      if (FHooks.LoadEffectLists) FHooks.LoadEffectLists(FArchives);
      ::MapNames = BuildMapNames(*FArchives.StringArchive);
      FMapRows = BuildMapList(FArchives, FSettings, ::MapNames);
    } catch (...) {
      // Keep no half-open set.
      FArchives.Clear();
      FSettings = {};
      ::MapNames.clear();
      FMapRows.clear();
      NewArchiveLayout = false;
      UIStyle = 0;
      KoreanData = false;
      NpcFontSize = FSettings.NpcFontSize;
      HasSkill001 = false;
      throw;
    }
  });
  FLoadingLabel->hide();
  if (!opened) return false;
  FSearchMapEdit->blockSignals(true);
  FSearchMapEdit->clear();
  FSearchMapEdit->blockSignals(false);
  FillMapList(FMapRows);
  // The world-map list is built anew for every folder, from its own archives.
  FillWorldMapList();
  SetFolderControlsEnabled(true);
  // Archives of another edition open without an error, but their names read as noise.
  if (FMapRows.empty()) FServices.Messages->Information(this, NoMapsMessage);
  return true;
}

void TMainForm::ChooseMap(const std::string& RowText) {
  const std::string id = RowText.substr(0, 9);
  FChosenMapID = id;
  // The row's own id first: when its .img cannot be read, LOAD MAP then reports that map, not the
  // one chosen before.
  ::CurrentMapID = FChosenLinkTarget = id;
  ::CurrentMapID = ResolveMapLink(FArchives, FSettings, id);
  FChosenLinkTarget = ::CurrentMapID;
  FImage1->clear();
  ::MiniMapWidth = 0;
  ::MiniMapHeight = 0;
  FMiniMap = FindMiniMap(FArchives, FSettings, ::CurrentMapID);
  ::MapHasMiniMap = FMiniMap.HasMiniMap;
  ::MiniMapEntry = FMiniMap.Entry;
  if (!FMiniMap.HasMiniMap) return;
  if (FMiniMap.Canvas && FHooks.DecodeCanvas) {
    const QImage picture = FHooks.DecodeCanvas(FMiniMap.Canvas);
    if (!picture.isNull()) {
      FImage1->setPixmap(QPixmap::fromImage(picture));
      ::MiniMapWidth = picture.width();
      ::MiniMapHeight = picture.height();
    }
  }
}

void TMainForm::LoadCurrentMap() {
  if (::CurrentMapID.empty()) return;
  if (!LoadAndPlace(true)) return;
  TSceneHooks& scene = FFrameLoop->Hooks();
  const TSceneDisplay* display = scene.Display ? scene.Display() : nullptr;
  if (display && display->UIStyle == 3 && display->ShowUI) FRenderForm->setCursor(Qt::BlankCursor);
  OnRenderResized();
  ClearActiveControl();
}

bool TMainForm::LoadAndPlace(bool FromMapList) {
  // A load that fails leaves the frame timer as it was: the running scene goes on running (or, when
  // the damage showed only after the old scene was cleared, what was built of the new one).
  const bool wasRunning = FFrameTimer->Enabled();
  FFrameTimer->SetEnabled(false);
  if (!FFolderLocked) {
    // The scene will point into the archives: no other folder frees them from now on (a first load
    // that fails releases its scene and lifts this again).
    FFolderLocked = true;
    FOpenKZFolder->setEnabled(false);
    SetEditionEnabled(false);
    // The dialog is modeless and may still be open: it opens no folder from now on.
    FSelectFolderForm->SetLocked(true);
  }
  if (FHooks.LoadMap) {
    std::optional<std::string> failure;
    try {
      FHooks.LoadMap(::CurrentMapID);
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "Unknown error";
    }
    if (failure) {
      if (!FFirstLoadDone) ReleaseFailedFirstLoad();
      FFrameTimer->SetEnabled(wasRunning);
      std::string map = "Map " + ::CurrentMapID;
      if (FromMapList && ::CurrentMapID == FChosenLinkTarget && FChosenMapID != ::CurrentMapID)
        map = "Map " + FChosenMapID + " (its info/link names map " + ::CurrentMapID + ")";
      FServices.Messages->Error(this, map + " could not be loaded:\n" + *failure);
      return false;
    }
  }
  const TCameraPoint spawn = FHooks.SpawnPoint ? FHooks.SpawnPoint().value_or(TCameraPoint{}) : TCameraPoint{};
  if (FHooks.PlaceAvatar) FHooks.PlaceAvatar(spawn);
  TSceneHooks& scene = FFrameLoop->Hooks();
  TCameraPoint camera{spawn.X - DisplaySize.X / 2.0, spawn.Y - DisplaySize.Y / 2.0 - 100};
  if (scene.MapBounds) {
    if (const auto bounds = scene.MapBounds()) camera = ClampCamera(camera, *bounds, DisplaySize.X, DisplaySize.Y);
  }
  if (scene.SetWorld) scene.SetWorld(camera);
  ::LoadedMapID = ::CurrentMapID;
  FFrameTimer->SetEnabled(true);
  if (!FFirstLoadDone) {
    FFirstLoadDone = true;
    // Only the buttons whose forms exist can open anything.
    for (const char* caption : {"Full Screen", "Scale", "Options"})
      ToolButton(QString::fromLatin1(caption))->setEnabled(true);
    for (const char* caption : {"Mob", "Npc", "Obj Info"}) ToolButton(QString::fromLatin1(caption))->setEnabled(true);
    for (const char* caption : {"Display", "Save Map"}) ToolButton(QString::fromLatin1(caption))->setEnabled(true);
    ToolButton(QStringLiteral("Actions"))->setEnabled(true);
    ToolButton(QStringLiteral("Avatar"))->setEnabled(true);
    ToolButton(QStringLiteral("Reactor"))->setEnabled(true);
    for (const char* caption :
         {"Medal", "Title", "Ring", "Chat Ring", "Cash Effect", "Totem Eff", "Soul Effect", "Effect Ring", "Consume",
          "Cash", "Etc", "Pet", "Mount", "Chair", "Familiar", "Morph", "Android"})
      ToolButton(QString::fromLatin1(caption))->setEnabled(true);
    for (const char* caption : {"Skill", "Damage Skin"}) ToolButton(QString::fromLatin1(caption))->setEnabled(true);
  }
  return true;
}

void TMainForm::ReleaseFailedFirstLoad() {
  // Textures go with the windows and the caches: the render window's context must be current.
  FRenderForm->Device().MakeCurrent();
  // The in-game windows refer to the archives' nodes: they go first, and a new engine takes their place.
  FinalizeUIUtils();
  CreateGuiEngine(*FRenderForm);
  ReleaseLoadedWorld();
  FFolderLocked = false;
  FOpenKZFolder->setEnabled(true);
  SetEditionEnabled(true);
  FSelectFolderForm->SetLocked(false);
}

void TMainForm::FillWorldMapList() {
  FWorldMapModel->removeRows(0, FWorldMapModel->rowCount());
  for (const TWorldMapRegion& region : WorldMapRegions()) {
    QList<QStandardItem*> row{new QStandardItem(QString::fromStdString(region.FileName)),
                              new QStandardItem(QString::fromStdString(region.Caption))};
    FWorldMapModel->appendRow(row);
  }
  FWorldMapGrid->setColumnHidden(0, true);
  FWorldMapGrid->setColumnWidth(1, 180);
}

std::vector<std::pair<std::string, std::string>> TMainForm::WorldMapRows() const {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int r = 0; r < FWorldMapModel->rowCount(); ++r)
    rows.emplace_back(FWorldMapModel->item(r, 0)->text().toStdString(),
                      FWorldMapModel->item(r, 1)->text().toStdString());
  return rows;
}

void TMainForm::ChooseWorldMapRegion(int Row) {
  if (Row < 0 || Row >= FWorldMapModel->rowCount()) return;
  FWorldMapForm->ShowRegion(FWorldMapModel->item(Row, 0)->text().toStdString(), ::MapNames);
  ClearActiveControl();
}

void TMainForm::LoadWorldMapSpot(const std::string& MapID) {
  if (MapID.empty() || MapID == ::CurrentMapID) return;
  bool present = true;
  try {
    present = HasImgFile(MapImgPath(MapID));
  } catch (const std::exception&) {
    // A map whose .img cannot be read is there: its load reports what is wrong with it.
  }
  // The region's note and the spot's hint already say that its map is missing.
  if (!present) return;
  const bool firstLoad = !FFirstLoadDone;
  FWorldMapForm->ShowLoading(true);
  const std::string previous = ::CurrentMapID;
  // The loader itself looks the new map's mini map up, as for a portal; the flag goes down again so
  // that the next step does not load the map a second time.
  ReloadMap = true;
  ::CurrentMapID = MapID;
  bool loaded = false;
  try {
    loaded = LoadAndPlace(false);
  } catch (...) {
    ReloadMap = false;
    FWorldMapForm->ShowLoading(false);
    throw;
  }
  ReloadMap = false;
  // A map that did not load leaves the chosen map as it was.
  if (!loaded) ::CurrentMapID = previous;
  // The in-game windows built by this load have had no layout yet: they get the one LOAD MAP gives.
  // Later spots keep the layout that stands.
  if (loaded && firstLoad) OnRenderResized();
  FWorldMapForm->ShowLoading(false);
  FWorldMapForm->update();
  ClearActiveControl();
}

void TMainForm::OnRenderResized() {
  if (FHooks.LayoutInGameWindows) Guarded(FServices.Messages, this, [this] { FHooks.LayoutInGameWindows(); });
}

std::vector<std::uint32_t> TMainForm::CheckerPixels() {
  constexpr int kSize = 512;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSize) * kSize);
  for (int i = 0; i < kSize; ++i) {
    for (int j = 0; j < kSize; ++j) {
      const bool border = i == 0 || j == 0 || i == kSize - 1 || j == kSize - 1;
      const bool white = border || ((j / 8 + i / 8) % 2 == 1);
      pixels[static_cast<std::size_t>(i) * kSize + j] = white ? 0xFFFFFFFFu : 0xFFCDCDCDu;
    }
  }
  return pixels;
}

void TMainForm::RunFrame() {
  GuardFrame([this] { FFrameLoop->Frame(); });
}

void TMainForm::GuardFrame(const std::function<void()>& Work) {
  try {
    Work();
  } catch (const std::exception& e) {
    ReportFrameError(e.what());
  } catch (...) {
    ReportFrameError("Unknown error in the frame loop");
  }
}

void TMainForm::ReportFrameError(const std::string& Text) {
  if (Text != FLastFrameError) {
    FLastFrameError = Text;
    qWarning("Frame: %s", Text.c_str());
  }
  // Each different error opens one box in a run; the same error frame after frame opens no more.
  // The box runs its own event loop, in which further frames may run: the same error there only
  // logs, a different one opens its own box.
  if (!FShownFrameErrors.insert(Text).second) return;
  FServices.Messages->Error(this, Text);
}

void TMainForm::Present(const std::function<void()>& RenderScene) {
  gfx::Device& device = FRenderForm->Device();
  if (!device.MakeCurrent()) return;
  gfx::Canvas* canvas = GameCanvas.Handle();
  if (!canvas) return;
  // Each begun target and canvas is ended also when the scene draw throws, so that a failing frame
  // leaves no target of this window behind for the next frames.
  const auto drawInto = [canvas](const std::function<void()>& Draw) {
    canvas->Begin();
    TAtExit endCanvas([canvas] { canvas->End(); });
    Draw();
  };
  const TSize display{DisplaySize.X, DisplaySize.Y};
  if (FRenderMode == 0) {
    device.BeginFrame();
    TAtExit endFrame([&device] { device.EndFrame(); });
    device.Clear(kClearColor);
    drawInto([&] {
      RenderScene();
      DrawScanlines();
    });
    return;
  }
  if (!FScreenTarget || !(FScreenTargetSize == display)) {
    gfx::DestroyTexture(FScreenTarget);
    FScreenTarget = gfx::CreateTexture(display.Width, display.Height, gfx::TextureKind::RenderTarget);
    FScreenTargetSize = display;
  }
  gfx::ClearTexture(FScreenTarget);
  {
    gfx::BeginRenderToTexture(FScreenTarget);
    TAtExit endTarget([] { gfx::EndRenderToTexture(); });
    drawInto(RenderScene);
  }
  device.BeginFrame();
  TAtExit endFrame([&device] { device.EndFrame(); });
  device.Clear(FRenderMode == 2 ? kClearColor : 0u);
  drawInto([&] {
    const float width =
        FRenderMode == 2 ? static_cast<float>(FMonitorSize.Width) : static_cast<float>(FRenderForm->width());
    const float height =
        FRenderMode == 2 ? static_cast<float>(FMonitorSize.Height) : static_cast<float>(FRenderForm->height());
    GameCanvas.DrawScaledPicture(FScreenTarget, 0, 0, width, height, gfx::kBlendNormal);
    DrawScanlines();
  });
}

void TMainForm::DrawScanlines() {
  if (!FScaleForm->ScanlineChecked()) return;
  FScaleForm->EnsureScanlineTexture();
  GameCanvas.Draw(FScaleForm->ScanlineTexture(), 0, 0, gfx::kBlendMultiply);
}

QImage TMainForm::GrabRenderFrame() { return FRenderForm->GrabFrame(); }

bool TMainForm::HandleMainKeyDown(QKeyEvent* Event) {
  if (FFullScreen && Event->key() == Qt::Key_Escape) LeaveFullScreen();
  if (Event->key() == Qt::Key_Alt) return true;
  // What is typed into one of the window's text boxes (the map search) stays there.
  if (input::IsTextEntry(QApplication::focusWidget())) return false;
  if (FHooks.ChatKeyDown && FHooks.ChatKeyDown(Event->key())) return true;
  if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && FHooks.ChatEnter) {
    FHooks.ChatEnter();
    return false;
  }
  if (Event->key() == Qt::Key_Escape && FHooks.ChatEscape) {
    FHooks.ChatEscape();
    return false;
  }
  if (FHooks.ChatKeyPress && !Event->text().isEmpty()) FHooks.ChatKeyPress(Event->text());
  return false;
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(Watched);
    // Each key once: at the widget that has it, inside this window.
    if (widget && widget->window() == this && widget == QApplication::focusWidget()) {
      bool swallow = false;
      Guarded(FServices.Messages, this, [&] { swallow = HandleMainKeyDown(static_cast<QKeyEvent*>(Event)); });
      if (swallow) return true;
    } else if (widget == this && !QApplication::focusWidget()) {
      bool swallow = false;
      Guarded(FServices.Messages, this, [&] { swallow = HandleMainKeyDown(static_cast<QKeyEvent*>(Event)); });
      if (swallow) return true;
    }
  }
  return QMainWindow::eventFilter(Watched, Event);
}

void TMainForm::mousePressEvent(QMouseEvent* event) {
  // Only a press on the window's own surface drags it; one that a child let through (a label, a
  // frame, the scene) does not.
  const QWidget* under = childAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && !FFullScreen && (!under || under == FCentral)) {
    FDragging = true;
    FPressPoint = event->position().toPoint();
  }
  QMainWindow::mousePressEvent(event);
}

void TMainForm::mouseMoveEvent(QMouseEvent* event) {
  if (FDragging) move(pos() + event->position().toPoint() - FPressPoint);
  QMainWindow::mouseMoveEvent(event);
}

void TMainForm::mouseReleaseEvent(QMouseEvent* event) {
  FDragging = false;
  QMainWindow::mouseReleaseEvent(event);
}
