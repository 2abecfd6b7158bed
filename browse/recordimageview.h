#pragma once

#include <QDialog>
#include <QSize>

class ImagePane;
class QLabel;
class QPushButton;
class RecordPicture;

// A window of its own for one record's picture, as large as most of the
// screen: fitted as it opens, zoomed by the wheel or the keys (+, -, 1 for
// 1:1, 0 to fit), panned by dragging. Previous and Next (the buttons, Left
// and Up, Right and Down) ask for the record before or after it; Escape
// closes it. Whoever owns it tells it the record and then its picture.
class RecordImageView : public QDialog
{
    Q_OBJECT
public:
    explicit RecordImageView(QWidget *parent = nullptr);

    // A record is shown, `caption` naming it, its picture still being read.
    void showRecord(const QString &caption);
    void showPicture(const RecordPicture &picture);
    // The picture could not be read, for `reason`.
    void showFailure(const QString &reason);
    // Without a record (an empty page), nothing shows.
    void showNoRecord();
    void enableSteps(bool previous, bool next);

    // The size it opens at: 80 % of each side of the screen's free area.
    void fitToScreen();
    // The picture pane's size in device pixels, which a picture is decoded to cover.
    QSize paneSize() const;

signals:
    void stepRequested(bool forward);

private:
    void buildLayout();
    void addShortcuts();
    void showZoom();

    ImagePane *m_pPane = nullptr;
    QLabel *m_pCaption = nullptr;
    QLabel *m_pStatus = nullptr;
    QPushButton *m_pPrevious = nullptr;
    QPushButton *m_pNext = nullptr;
    // The picture's stored size, told beside the zoom.
    QString m_strSize;
};
