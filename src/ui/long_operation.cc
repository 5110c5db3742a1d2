#include "ui/long_operation.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <thread>

#include "ui/window_text.h"

namespace dbe {
namespace {

// The finest step of the bar: a thousandth of the work.
constexpr int kProgressSteps = 1000;

const char* const kWaitingForLock =
    QT_TRANSLATE_NOOP("WindowText", "Ожидание другой программы, которая изменяет файлы данных...");

// Drops the user's clicks and keys meant for anything but the progress box,
// so that nothing starts while the work runs, also before the box shows.
class InputBlocker : public QObject {
 public:
  explicit InputBlocker(QWidget* allowed) : allowed_(allowed) { qApp->installEventFilter(this); }
  ~InputBlocker() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
        break;
      default:
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget == nullptr || allowed_.isNull() || !allowed_->isAncestorOf(widget);
  }

 private:
  QPointer<QWidget> allowed_;
};

}  // namespace

Status RunLongOperation(EditorForm& form, const QString& label,
                        const std::function<Status(const Progress&)>& work,
                        const LockWaitWatch* watch) {
  // One operation at a time: the data base belongs to the one running.
  if (form.Busy)
    return Status::Busy(Message::Plain("the window is still busy with another operation"));
  QProgressDialog box(label, QString(), 0, 0, form.MainWindow.get());
  box.setWindowTitle(form.MainWindow->windowTitle());
  box.setWindowModality(Qt::WindowModal);
  box.setCancelButton(nullptr);
  box.setAutoClose(false);
  box.setAutoReset(false);
  box.setMinimumDuration(kProgressDelayMs);
  box.setValue(0);  // starts the clock of the delay

  InputBlocker blocker(&box);
  form.Busy = true;
  QEventLoop loop;
  Status result;

  // Reports cross to the window's thread as queued calls on the box; the last
  // of them, the end, comes after every report.
  const Progress progress = [&box](std::uint64_t done, std::uint64_t total) {
    if (total == 0) return;
    const int step = static_cast<int>(done * kProgressSteps / total);
    QMetaObject::invokeMethod(
        &box,
        [&box, step] {
          if (box.maximum() != kProgressSteps) box.setRange(0, kProgressSteps);
          if (step > box.value()) box.setValue(step);
        },
        Qt::QueuedConnection);
  };
  // The box says what the work waits for while it waits for it.
  QTimer lock_poll;
  if (watch != nullptr) {
    const QString waiting = label + QStringLiteral("\n") + Tr(kWaitingForLock);
    QObject::connect(&lock_poll, &QTimer::timeout, &box, [&box, watch, label, waiting] {
      const bool waits = watch->Waited().count() >= kLockWaitShownMs;
      const QString& text = waits ? waiting : label;
      if (box.labelText() != text) box.setLabelText(text);
    });
    lock_poll.start(50);
  }
  std::thread worker([&] {
    Status status = work(progress);
    QMetaObject::invokeMethod(
        &box,
        [&result, &loop, status = std::move(status)]() mutable {
          result = std::move(status);
          loop.quit();
        },
        Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  form.Busy = false;
  return result;
}

}  // namespace dbe
