/*
 * Answers modal dialogs while the code that opened them is still waiting for them to close. A
 * timer looks for the active modal widget, records what it shows and hands it to the next queued
 * answer, or accepts it when none is queued. Answers are used in the order they were added, so
 * queue them before the action that opens the dialogs.
 */
#include "modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>

#include <algorithm>

namespace {

constexpr int PollIntervalMs = 10;

// Modal dialogs of the window that show progress and close on their own.
bool closesItself(const QWidget *modal)
{
    // Such dialogs are neither recorded nor given an answer from the queue.
    return modal->inherits("WaitingDialog");
}

} // namespace

ModalAnswer::ModalAnswer(QObject *parent)
    : QObject(parent)
{
    // A dialog's exec() runs an event loop on this same thread, so the timer keeps firing while
    // the caller is blocked.
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswer::poll);
    m_timer.start(PollIntervalMs);
}

ModalAnswer &ModalAnswer::accept()
{
    return answer(&ModalAnswer::acceptModal);
}

ModalAnswer &ModalAnswer::reject()
{
    return answer(&ModalAnswer::rejectModal);
}

ModalAnswer &ModalAnswer::chooseFile(const QString &path)
{
    return answer([path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            // The answer is used up even on the wrong kind of dialog; rejecting it keeps the test
            // from hanging there.
            qWarning("ModalAnswer: expected a file dialog, found %s",
                     modal->metaObject()->className());
            rejectModal(modal);
            return;
        }
        // selectFile() leaves the file name alone while its edit has the focus.
        if (QWidget *focus = dialog->focusWidget())
            focus->clearFocus();
        dialog->selectFile(path);
        // QFileDialog::accept() is protected; the call through QDialog runs it.
        static_cast<QDialog *>(dialog)->accept();
    });
}

ModalAnswer &ModalAnswer::answer(const Answer &answer)
{
    m_answers.enqueue(answer);
    return *this;
}

QVector<ModalAnswer::Seen> ModalAnswer::seen() const
{
    return m_seen;
}

int ModalAnswer::pending() const
{
    return m_answers.size();
}

void ModalAnswer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // A dialog stays active over several polls while its answer is due or running. m_answering
    // keeps it from being recorded twice and from taking the answer meant for the next one. If it
    // is still open after its answer returned, it counts as new.
    if (!modal || !modal->isVisible() || closesItself(modal) || m_answering.contains(modal))
        return;
    // Recorded before the answer runs, as that may close or delete the dialog.
    m_seen << describe(modal);
    const Answer answer = m_answers.isEmpty() ? Answer(&ModalAnswer::acceptModal)
                                              : m_answers.dequeue();
    // Queued, so that a box the answer opens finds this poll returned; the
    // widget counts as answered until the answer has returned.
    const QPointer<QWidget> target(modal);
    m_answering << target;
    // With this object as context, the call is dropped if the object goes first. The guarded
    // pointer turns null if the dialog is deleted before or during its answer, and the null
    // entries are then cleared from the list.
    QTimer::singleShot(0, this, [this, answer, target] {
        if (target)
            answer(target);
        m_answering.removeOne(target);
        m_answering.removeAll(nullptr);
    });
}

ModalAnswer::Seen ModalAnswer::describe(QWidget *modal)
{
    Seen seen;
    seen.className = QString::fromLatin1(modal->metaObject()->className());
    seen.title = modal->windowTitle();
    if (const auto *box = qobject_cast<QMessageBox *>(modal)) {
        seen.text = box->text();
        seen.icon = box->icon();
    }
    return seen;
}

void ModalAnswer::acceptModal(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        // The box's button order decides, not the order of the roles. Clicking, unlike accept(),
        // also tells the box's caller which button was chosen.
        QAbstractButton *button = buttonWithRole(box, {QMessageBox::AcceptRole, QMessageBox::YesRole});
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().first();
        if (button) {
            button->click();
            return;
        }
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->accept();
    else
        modal->close();
}

void ModalAnswer::rejectModal(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        // There is no fallback to the first button here: a box with only an accepting button is
        // closed through reject() below.
        if (QAbstractButton *button =
                buttonWithRole(box, {QMessageBox::RejectRole, QMessageBox::NoRole})) {
            button->click();
            return;
        }
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

QAbstractButton *ModalAnswer::buttonWithRole(const QMessageBox *box,
                                             std::initializer_list<QMessageBox::ButtonRole> roles)
{
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *button : buttons) {
        if (std::find(roles.begin(), roles.end(), box->buttonRole(button)) != roles.end())
            return button;
    }
    return nullptr;
}
