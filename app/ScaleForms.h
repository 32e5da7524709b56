#pragma once
// The "Scale" dialog (presets composing the scene at a game size and stretching it to a larger
// window, and the "Scanline" box) and the "Options" dialog (the "Mute" box).
#include <functional>

#include <QDialog>

#include "core/GameCanvas.h"

class QCheckBox;

class TSetScreenForm : public QDialog {
public:
  explicit TSetScreenForm(QWidget* Parent = nullptr);
  ~TSetScreenForm() override;

  // A preset button, by its row of ScalePresets.
  std::function<void(int Tag)> OnPreset;

  bool ScanlineChecked() const;
  QCheckBox* ScanlineCheckBox() const { return FScanline; }
  // 4000 x 4000: odd rows white, even rows light grey; made at the first activation.
  TTexture ScanlineTexture() const { return FScanlineTexture; }
  void EnsureScanlineTexture();

protected:
  bool event(QEvent* event) override;

private:
  QCheckBox* FScanline = nullptr;
  TTexture FScanlineTexture;
  bool FActivated = false;
};

class TOptionsForm : public QDialog {
public:
  explicit TOptionsForm(QWidget* Parent = nullptr);
  // The "Mute" box changed: true mutes the music, false resumes it.
  std::function<void(bool Muted)> OnMute;
  QCheckBox* MuteCheckBox() const { return FMute; }

private:
  QCheckBox* FMute = nullptr;
};

// Swallows the Alt key for a form.
class TAltSwallower : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
