#pragma once

#include <functional>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace velmora::test {

// Answers the next modal dialog once it is up: the code under test blocks
// in the dialog's own event loop, and the answer runs from a timer.
inline void AnswerNextModal(std::function<void(QWidget* dialog)> answer) {
  auto* poll = new QTimer();
  QObject::connect(poll, &QTimer::timeout, [poll, answer = std::move(answer)] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    answer(dialog);
  });
  poll->start(10);
}

}  // namespace velmora::test
