/*
 * Builds two small fixed-size dialogs that report through callbacks. The "Scale" dialog turns each
 * ScalePresets row into a button that passes its row index to OnPreset. It also owns a scanline
 * texture, made once at first activation and freed in the destructor. The "Options" dialog passes
 * its "Mute" state to OnMute. Both swallow Alt through TAltSwallower and open centred on the
 * primary screen.
 */
#include "app/ScaleForms.h"

#include <vector>

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include "app/DisplaySizes.h"

namespace {

// Centres on the primary screen's available area using the widget's current size, so it must run
// after setFixedSize.
void CentreOnScreen(QWidget* w) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    w->move(screen->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
  }
}

}  // namespace

bool TAltSwallower::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    // Returning true consumes both press and release of Alt, so the dialog never handles it.
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) return true;
  }
  return QObject::eventFilter(watched, event);
}

TSetScreenForm::TSetScreenForm(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("Scale"));
  setFixedSize(200, 602);
  int y = 8;
  // Each button takes 32 pixels, plus 2 before a new game size: three presets of one size then
  // another size put buttons at y 8, 40, 72, then 106.
  for (int tag = 0; tag < static_cast<int>(ScalePresets.size()); ++tag) {
    auto* button = new QPushButton(QString::fromLatin1(ScalePresets[tag].Caption), this);
    button->setObjectName(QStringLiteral("ScalePreset%1").arg(tag));
    button->setGeometry(10, y, 180, 28);
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QPushButton::clicked, this, [this, tag] {
      if (OnPreset) OnPreset(tag);
    });
    y += 32;
    // A little space between the groups of one game size.
    if (tag + 1 < static_cast<int>(ScalePresets.size()) && !(ScalePresets[tag + 1].Game == ScalePresets[tag].Game))
      y += 2;
  }
  FScanline = new QCheckBox(QStringLiteral("Scanline"), this);
  FScanline->setGeometry(10, y + 4, 180, 22);
  FScanline->setFocusPolicy(Qt::NoFocus);
  installEventFilter(new TAltSwallower(this));
  CentreOnScreen(this);
}

TSetScreenForm::~TSetScreenForm() { gfx::DestroyTexture(FScanlineTexture); }

bool TSetScreenForm::ScanlineChecked() const { return FScanline->isChecked(); }

void TSetScreenForm::EnsureScanlineTexture() {
  if (FScanlineTexture) return;
  // 4000 x 4000 pixels of 4 bytes is 64,000,000 bytes, uploaded with a row pitch of 4 * kSize =
  // 16000 bytes.
  constexpr int kSize = 4000;
  FScanlineTexture = gfx::CreateTexture(kSize, kSize);
  if (!FScanlineTexture) return;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSize) * kSize);
  for (int row = 0; row < kSize; ++row) {
    // B,G,R,A in memory: 0xAARRGGBB as a little-endian number.
    const std::uint32_t value = (row % 2 == 1) ? 0xFFFFFFFFu : 0xFFAEAEAEu;
    std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(row) * kSize, kSize, value);
  }
  gfx::UpdateTexture(FScanlineTexture, pixels.data(), 4 * kSize);
}

bool TSetScreenForm::event(QEvent* event) {
  // If texture creation fails here, later activations do not retry; only a direct
  // EnsureScanlineTexture call does.
  if (event->type() == QEvent::WindowActivate && !FActivated) {
    FActivated = true;
    EnsureScanlineTexture();
  }
  if (event->type() == QEvent::MouseButtonPress) setFocus();
  return QDialog::event(event);
}

TOptionsForm::TOptionsForm(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("Options"));
  setFixedSize(200, 60);
  FMute = new QCheckBox(QStringLiteral("Mute"), this);
  FMute->setGeometry(16, 18, 160, 22);
  FMute->setFocusPolicy(Qt::NoFocus);
  // toggled fires on setChecked from code as well as on clicks, so both reach OnMute.
  QObject::connect(FMute, &QCheckBox::toggled, this, [this](bool checked) {
    if (OnMute) OnMute(checked);
  });
  installEventFilter(new TAltSwallower(this));
  CentreOnScreen(this);
}
