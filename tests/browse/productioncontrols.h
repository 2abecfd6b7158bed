/*
 * Lets a test work the production page as an operator would and read what it shows. A query is
 * followed through the title label: startQuery() empties it, and resultShown() looks for the
 * endings that a result gives it. runQuery() joins the two with a wait, while a test that acts in
 * between calls them itself. The struct holds plain pointers into the window, so the window has to
 * outlive it.
 */
#pragma once

#include "app/zrreport.h"
#include "tests/support/startupread.h"

#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// The widgets of the window's production page, found by their object names.
struct ProductionControls
{
    // Both the object name and the class have to match the window's widget, or findChild() returns
    // null. Renaming a widget in the window therefore means changing its name here too.
    explicit ProductionControls(zrReport &window)
        : query(window.findChild<QPushButton *>("pushButton_Checkdata"))
        , next(window.findChild<QPushButton *>("Next_checkShengchang"))
        , previous(window.findChild<QPushButton *>("Prev_checkShengchang"))
        , first(window.findChild<QPushButton *>("First_checkShengchang"))
        , last(window.findChild<QPushButton *>("Last_checkShengchang"))
        , pageNumber(window.findChild<QLineEdit *>("PageNumber_checkShengchang"))
        , goToTime(window.findChild<QDateTimeEdit *>("dateTimeEdit_GoTo"))
        , goToTimeButton(window.findChild<QPushButton *>("GoTo_checkShengchang"))
        , newestFirst(window.findChild<QCheckBox *>("checkBox_NewestFirst"))
        , pageSize(window.findChild<QLineEdit *>("LineNumber_checkShengchang"))
        , model(window.findChild<QComboBox *>("comboBox_Model"))
        , shift(window.findChild<QComboBox *>("comboBox_Banci"))
        , start(window.findChild<QLabel *>("label_Time1_History"))
        , end(window.findChild<QLabel *>("label_Time2_History"))
        , count(window.findChild<QLabel *>("label_Number"))
        , indicator(window.findChild<QLabel *>("showPage_Label_Checkdata"))
        , shown(window.findChild<QLabel *>("showNum_Label_Checkdata"))
        , title(window.findChild<QLabel *>("label_Tab2_Title"))
        , picture(window.findChild<QLabel *>("CheckDlg_label_Pic"))
        , view(window.findChild<QTableView *>("tableView_checkShengchang"))
    {
        // The shift list is there, and the start-up job over.
        startupRead(window);
    }

    // Presses the query button and waits until its result has been shown.
    bool runQuery(int timeout = 5000) const
    {
        startQuery();
        // qWaitFor() keeps events running, which lets the window receive and show its result
        // meanwhile. It returns false when the timeout passes first.
        return QTest::qWaitFor([this] { return resultShown(); }, timeout);
    }

    // Presses the query button; resultShown() tells when its result is there.
    void startQuery() const
    {
        // The title is emptied before the click; otherwise the one left by an earlier query would
        // satisfy resultShown() at once.
        title->clear();
        query->click();
    }
    // Only the result's title carries the record count, or says that the
    // period holds none.
    bool resultShown() const
    {
        // The text for an empty period does not end in the counting word, so it needs a check of
        // its own. The empty title left by startQuery() matches neither.
        return title->text().endsWith(QStringLiteral("条"))
            || title->text().endsWith(QStringLiteral("该时段没有记录"));
    }

    QString cell(int row, int column) const
    {
        // Reads the display text from the view's model, whether or not the row is scrolled into
        // sight.
        return view->model()->index(row, column).data().toString();
    }

    QStringList column(int column) const
    {
        // The texts stand in the model's row order; a model without rows gives an empty list.
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts << cell(row, column);
        return texts;
    }

    // Qt::ReturnByValue selects the overload that returns a pixmap instead of a pointer, so a
    // label without a picture gives a size of 0 x 0 and no null pointer.
    QSize pictureSize() const { return picture->pixmap(Qt::ReturnByValue).size(); }

    // These belong to the window and are not deleted here. Members are initialised in the order of
    // declaration, so keep this order and the constructor's list alike.
    QPushButton *query;
    QPushButton *next;
    QPushButton *previous;
    QPushButton *first;
    QPushButton *last;
    QLineEdit *pageNumber;
    QDateTimeEdit *goToTime;
    QPushButton *goToTimeButton;
    QCheckBox *newestFirst;
    QLineEdit *pageSize;
    QComboBox *model;
    QComboBox *shift;
    QLabel *start;
    QLabel *end;
    QLabel *count;
    QLabel *indicator;
    QLabel *shown;
    QLabel *title;
    QLabel *picture;
    QTableView *view;
};
