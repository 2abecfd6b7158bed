#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QVector>

#include <functional>
#include <initializer_list>

// Answers the modal dialogs and message boxes that a test's click opens with
// exec(), which would otherwise block the test.
//
// While it lives, a ModalAnswer polls QApplication::activeModalWidget() and
// answers each modal widget it finds with the next queued answer, or with
// accept() once the queue is empty, so that a test never hangs on a box it did
// not expect. It records what it saw. The window's waiting dialogs are modal
// too but close themselves when their job ends; they are left alone.
//
//     ModalAnswer answer;
//     answer.chooseFile(csvPath).accept();   // the file dialog, then the notice
//     QTest::mouseClick(exportButton, Qt::LeftButton);
//     QTRY_COMPARE(answer.seen().size(), 2);
//     QCOMPARE(answer.seen().at(1).text, QStringLiteral("数据导出完成"));
//
// Answers run from the event loop, not from inside the poll, so an answer that
// opens a further box (a save dialog asking whether to overwrite) is answered
// too.
class ModalAnswer : public QObject
{
    Q_OBJECT
public:
    // What a modal widget showed when it was answered.
    struct Seen
    {
        QString className;
        QString title;
        QString text;                              // message boxes only
        QMessageBox::Icon icon = QMessageBox::NoIcon;   // message boxes only
    };

    using Answer = std::function<void(QWidget *modal)>;

    explicit ModalAnswer(QObject *parent = nullptr);

    // A message box: presses its first accepting button (OK, Yes), or else its
    // first button. A dialog: accept().
    ModalAnswer &accept();
    // A message box: presses its first rejecting button (Cancel, No), or else
    // rejects it without a button. A dialog: reject().
    ModalAnswer &reject();
    // A file dialog: selects `path` and accepts; any other widget is rejected.
    ModalAnswer &chooseFile(const QString &path);
    // Anything else, for example filling in a dialog before accepting it; the
    // answer is responsible for closing the widget.
    ModalAnswer &answer(const Answer &answer);

    QVector<Seen> seen() const;
    // Answers queued but not used yet.
    int pending() const;

private slots:
    void poll();

private:
    static Seen describe(QWidget *modal);
    static void acceptModal(QWidget *modal);
    static void rejectModal(QWidget *modal);
    static QAbstractButton *buttonWithRole(const QMessageBox *box,
                                           std::initializer_list<QMessageBox::ButtonRole> roles);

    QTimer m_timer;
    QQueue<Answer> m_answers;
    QVector<Seen> m_seen;
    QVector<QPointer<QWidget>> m_answering;
};
