// ModalAnswer must answer boxes that block inside exec(), in the order queued,
// including a box that opens while another answer is still running.
#include "../support/modalanswer.h"

#include <QtTest>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>

class tst_ModalAnswer : public QObject
{
    Q_OBJECT

private slots:
    void answersBoxesInOrder();
    void answersOverwriteQuestionOfSaveDialog();
};

// The three static calls block one after another inside the click, so the answers must be queued
// before it, and the click returns only when the last box has closed.
void tst_ModalAnswer::answersBoxesInOrder()
{
    QPushButton button;
    QVector<QMessageBox::StandardButton> results;
    connect(&button, &QPushButton::clicked, [&results] {
        results << QMessageBox::question(nullptr, QStringLiteral("提示"), QStringLiteral("第一"),
                                         QMessageBox::Ok | QMessageBox::Cancel);
        results << QMessageBox::warning(nullptr, QStringLiteral("警告"), QStringLiteral("第二"),
                                        QMessageBox::Ok | QMessageBox::Cancel);
        results << QMessageBox::information(nullptr, QStringLiteral("提示"),
                                            QStringLiteral("第三"));
    });
    ModalAnswer answer;
    // Two answers serve three boxes: reject gives the first Cancel, accept gives the second Ok.
    // The third finds nothing queued, yet must close with Ok and be recorded as seen.
    answer.reject().accept();

    QTest::mouseClick(&button, Qt::LeftButton);

    QCOMPARE(results, QVector<QMessageBox::StandardButton>(
                          {QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Ok}));
    QCOMPARE(answer.pending(), 0);
    const QVector<ModalAnswer::Seen> seen = answer.seen();
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen.at(1).title, QStringLiteral("警告"));
    QCOMPARE(seen.at(1).text, QStringLiteral("第二"));
    QCOMPARE(seen.at(1).icon, QMessageBox::Warning);
    QCOMPARE(seen.at(2).icon, QMessageBox::Information);
}

void tst_ModalAnswer::answersOverwriteQuestionOfSaveDialog()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("out.csv"));
    // The file must exist before the dialog opens, since only then does choosing its name raise
    // the overwrite question.
    QFile existing(path);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();

    QPushButton button;
    QString chosen;
    connect(&button, &QPushButton::clicked, [&] {
        chosen = QFileDialog::getSaveFileName(nullptr, QStringLiteral("导出"), folder.path(),
                                              QStringLiteral("CSV (*.csv)"));
    });
    ModalAnswer answer;
    // One queued choice has to cover two windows: the file dialog and the question that opens on
    // top of it while the dialog is still inside its exec().
    answer.chooseFile(path);

    QTest::mouseClick(&button, Qt::LeftButton);

    QCOMPARE(chosen, path);
    const QVector<ModalAnswer::Seen> seen = answer.seen();
    // The dialog is recorded before its question, and the question counts as a window of its own.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0).className, QStringLiteral("QFileDialog"));
    QCOMPARE(seen.at(1).className, QStringLiteral("QMessageBox"));
}

QTEST_MAIN(tst_ModalAnswer)
#include "tst_modalanswer.moc"
