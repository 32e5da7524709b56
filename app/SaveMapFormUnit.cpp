#include "app/SaveMapFormUnit.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <utility>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/ShellServices.h"
#include "core/Global.h"
#include "platform/Error.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "world/MapBack.h"
#include "world/TolloMap.h"

namespace {

constexpr int kNameCut = 9;

// Runs its function when the scope ends, also by an exception.
template <class F>
class TScopeExit {
public:
  explicit TScopeExit(F Function) : FFunction(std::move(Function)) {}
  ~TScopeExit() { FFunction(); }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

private:
  F FFunction;
};

// Every key pressed in the dialog stops there (the game keyboard has seen it already).
class TKeySwallower : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) return true;
    return QObject::eventFilter(watched, event);
  }
};

void SetEnginesVisibleSize(int Width, int Height) {
  for (TSpriteEngine* engine : {SpriteEngine.get(), LayerEngines[0].get(), LayerEngines[1].get()}) {
    if (!engine) continue;
    engine->VisibleWidth = Width;
    engine->VisibleHeight = Height;
  }
}

void MoveLayerEngines() {
  for (auto& engine : LayerEngines) {
    if (engine) engine->Move(1.0f);
  }
}

// One pass of the map picture into Target: a device frame, the texture as target, the canvas.
template <class F>
void RenderPass(gfx::Device& Device, gfx::Canvas& Canvas, gfx::Texture Target, F&& Draw) {
  Device.BeginFrame();
  TScopeExit endFrame([&Device] { Device.EndFrame(); });
  gfx::BeginRenderToTexture(Target);
  TScopeExit endTarget([] { gfx::EndRenderToTexture(); });
  Canvas.Begin();
  TScopeExit endCanvas([&Canvas] { Canvas.End(); });
  Draw();
}

}  // namespace

QString ReplaceChars(const QString& OldChars, const QString& NewChars, QString Text) {
  if (OldChars.size() != NewChars.size()) throw BrackenmoorError("Assertion failure (SaveMapFormUnit)");
  for (qsizetype i = 0; i < OldChars.size(); ++i) Text.replace(OldChars[i], NewChars[i]);
  return Text;
}

namespace {

// Text from game data made safe as a piece of one file name in the program's folder: path
// separators, control characters and ".." become "_".
QString CleanNamePart(QString Name) {
  for (QChar& c : Name) {
    if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) c = u'_';
  }
  while (Name.contains(QStringLiteral(".."))) Name.replace(QStringLiteral(".."), QStringLiteral("__"));
  return Name;
}

}  // namespace

std::string CleanFileNamePart(const std::string& Text) {
  return CleanNamePart(QString::fromStdString(Text)).toStdString();
}

std::string SavedMapID(const std::string& MapID) { return CleanNamePart(QString::fromStdString(MapID)).toStdString(); }

std::string SavedMapName(const std::string& MapName) {
  QString name = ReplaceChars(QStringLiteral("<>"), QStringLiteral("()"), QString::fromStdString(MapName));
  // The name comes from game data and must stay one file name in the program's folder.
  name = CleanNamePart(name);
  if (name.contains(u'(')) {
    qsizetype cut = std::min<qsizetype>(kNameCut, name.size());
    // Never split a character made of two UTF-16 units.
    if (cut > 0 && cut < name.size() && name[cut - 1].isHighSurrogate()) --cut;
    name.truncate(cut);
  }
  return name.toStdString();
}

std::string SavedMapFileName(const std::string& MapID, const std::string& MapName) {
  return SavedMapID(MapID) + "-" + SavedMapName(MapName) + ".png";
}

TSaveMapForm::TSaveMapForm(IMessageBoxes& Messages, QWidget* Parent) : QDialog(Parent), FMessages(Messages) {
  setWindowTitle(QStringLiteral("Save Map"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(304, 212);

  auto* label1 = new QLabel(QStringLiteral("Return Y Position"), this);
  label1->setGeometry(24, 24, 120, 22);
  FComboBox1 = new QComboBox(this);
  FComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  for (int y = 0; y >= -1600; y -= 50) FComboBox1->addItem(QString::number(y));
  for (int y = 50; y <= 200; y += 50) FComboBox1->addItem(QString::number(y));
  FComboBox1->setGeometry(150, 22, 130, 24);

  auto* label2 = new QLabel(QStringLiteral("Ratio"), this);
  label2->setGeometry(24, 70, 120, 22);
  FComboBox2 = new QComboBox(this);
  FComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  FComboBox2->addItems({QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("-1.5"), QStringLiteral("-2")});
  FComboBox2->setGeometry(150, 68, 130, 24);

  // The backgrounds read the choices while the map picture is made.
  QObject::connect(FComboBox1, &QComboBox::currentTextChanged, this,
                   [](const QString& text) { SaveMapReturnY = text.toInt(); });
  QObject::connect(FComboBox2, &QComboBox::currentTextChanged, this,
                   [](const QString& text) { SaveMapRatio = text.toDouble(); });
  FComboBox1->setCurrentIndex(0);
  FComboBox2->setCurrentIndex(0);
  SaveMapReturnY = 0;
  SaveMapRatio = 1;

  FButton1 = new QPushButton(QStringLiteral("Save"), this);
  FButton1->setObjectName(QStringLiteral("Button1"));
  FButton1->setGeometry(102, 140, 100, 32);
  FButton1->setAutoDefault(false);
  QObject::connect(FButton1, &QPushButton::clicked, this,
                   [this] { Guarded(&FMessages, this, [this] { Button1Click(); }); });

  auto* keys = new TKeySwallower(this);
  installEventFilter(keys);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(keys);

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
}

std::string TSaveMapForm::OutputFolder() const {
  return FOutputFolder.empty() ? QCoreApplication::applicationDirPath().toStdString() : FOutputFolder;
}

std::string TSaveMapForm::Button1Click() {
  gfx::Canvas* canvas = GameCanvas.Handle();
  if (!MapLoaded || !SpriteEngine || !GameDevice || !canvas) return {};

  const std::int64_t bottom = MapInfo.contains("VRLeft") ? BoundBottom : BoundBottomAlt;
  const std::int64_t width = static_cast<std::int64_t>(BoundRight) - BoundLeft;
  const std::int64_t height = bottom - BoundTop;
  // A picture the graphics device cannot hold is refused before anything changes.
  GameDevice->MakeCurrent();
  const int maxSize = gfx::MaxTextureSize();
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    FMessages.Error(this, "The map picture would be " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels; this graphics device makes pictures of at most " + std::to_string(maxSize) +
                              " x " + std::to_string(maxSize) + " pixels. Nothing was saved.");
    return {};
  }
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);

  SaveMapReturnY = FComboBox1->currentText().toInt();
  SaveMapRatio = FComboBox2->currentText().toDouble();
  SpriteEngine->WorldX = static_cast<float>(BoundLeft);
  SpriteEngine->WorldY = static_cast<float>(BoundTop);
  SetEnginesVisibleSize(w, h);
  SaveMapMode = true;
  gfx::Texture texture = gfx::CreateTexture(w, h, gfx::TextureKind::RenderTarget);
  const auto named = MapNames.find(LoadedMapID);
  const std::string shownName =
      SavedMapID(LoadedMapID) + "-" + SavedMapName(named == MapNames.end() ? std::string() : named->second.MapName);
  bool made = false;
  bool written = false;
  std::string path;
  // The message boxes run their own event loop, so they come only after the display is back.
  const auto render = [&] {
    // The display comes back whatever happens; the camera stays at the map's corner until the next
    // step moves it.
    TScopeExit restore([&texture] {
      SaveMapMode = false;
      RepositionBacks = true;
      SetEnginesVisibleSize(DisplaySize.X, DisplaySize.Y);
      gfx::DestroyTexture(texture);
    });
    made = static_cast<bool>(texture);
    if (!made) return;
    // First pass: the backgrounds still stand where the screen had them; moving the layers places
    // them for the whole-map picture.
    RenderPass(*GameDevice, *canvas, texture, [] {
      if (ShowBack && LayerEngines[0]) LayerEngines[0]->Draw();
      SpriteEngine->Draw();
      MoveLayerEngines();
    });
    // Second pass over the first, without clearing.
    RenderPass(*GameDevice, *canvas, texture, [] {
      if (ShowBack && LayerEngines[0]) LayerEngines[0]->Draw();
      SpriteEngine->Draw();
      if (ShowFront && LayerEngines[1]) LayerEngines[1]->Draw();
      MoveLayerEngines();
    });
    path = (std::filesystem::path(OutputFolder()) / (shownName + ".png")).string();
    written = gfx::SaveTexturePng(texture, path);
  };
  render();
  if (!made) {
    FMessages.Error(this, "The graphics device could not make a picture of " + std::to_string(w) + " x " +
                              std::to_string(h) + " pixels. Nothing was saved.");
    return {};
  }

  FComboBox1->setCurrentIndex(0);
  FComboBox2->setCurrentIndex(0);
  close();
  if (!written) {
    FMessages.Error(this, "Could not write the map picture " + path);
    return {};
  }
  FMessages.Information(this, "Save  " + shownName + ".PNG" + "Completed");
  return path;
}
