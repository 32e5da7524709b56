#include "app/Hints.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QWidget>

namespace {

// The application's style with the hint pause changed.
class THintStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Return) const override {
    if (Hint == SH_ToolTip_WakeUpDelay) return HintPause;
    return QProxyStyle::styleHint(Hint, Option, Widget, Return);
  }
};

// Gives a widget whose hint is about to show the hint display time, unless it has its own.
class THintDuration : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::ToolTip) {
      if (auto* widget = qobject_cast<QWidget*>(Watched); widget && widget->toolTipDuration() < 0)
        widget->setToolTipDuration(HintHidePause);
    }
    return false;
  }
};

const QString HintDurationName = QStringLiteral("HintDuration");

}  // namespace

void ApplyHintTiming() {
  if (!qApp) return;
  if (!dynamic_cast<THintStyle*>(QApplication::style()))
    QApplication::setStyle(new THintStyle(QApplication::style()->name()));
  if (!qApp->findChild<QObject*>(HintDurationName, Qt::FindDirectChildrenOnly)) {
    auto* filter = new THintDuration(qApp);
    filter->setObjectName(HintDurationName);
    qApp->installEventFilter(filter);
  }
}
