/*
 * Builds and drives a dialog that shows one picture under a caption and a status line, with a row
 * of buttons below. The owner calls showRecord first, which clears what the previous record left,
 * then showPicture or showFailure when the answer is in. Buttons and keys end either in the pane's
 * zoom functions or in stepRequested, which the owner has to answer, as the dialog picks no record
 * itself. Zoom changes come back from the pane to showZoom, which joins them with the size kept in
 * m_strSize.
 */
#include "browse/recordimageview.h"

#include "browse/imagepane.h"
#include "browse/recordpicture.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <cmath>
#include <functional>

namespace {

QPushButton *button(const QString &text, const QString &toolTip, const QString &name,
                    QWidget *parent)
{
    auto *made = new QPushButton(text, parent);
    made->setObjectName(name);
    made->setToolTip(toolTip);
    // Enter presses no button of this window: the keys below are its keys.
    made->setAutoDefault(false);
    return made;
}

} // namespace

RecordImageView::RecordImageView(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("recordImageView"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    buildLayout();
    addShortcuts();
}

void RecordImageView::buildLayout()
{
    m_pCaption = new QLabel(this);
    m_pCaption->setObjectName(QStringLiteral("recordImageCaption"));
    m_pCaption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long caption wraps instead of widening the window past the screen.
    m_pCaption->setWordWrap(true);
    m_pPane = new ImagePane(this);
    m_pPane->setObjectName(QStringLiteral("recordImagePane"));
    // The wheel zooms inside the pane without passing through the buttons, so the status follows
    // the pane's own signal.
    connect(m_pPane, &ImagePane::zoomChanged, this, &RecordImageView::showZoom);
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("recordImageStatus"));

    m_pPrevious = button(tr("上一条"), tr("上一条记录 (←/↑)"), QStringLiteral("recordImagePrevious"), this);
    m_pNext = button(tr("下一条"), tr("下一条记录 (→/↓)"), QStringLiteral("recordImageNext"), this);
    connect(m_pPrevious, &QPushButton::clicked, this, [this] { emit stepRequested(false); });
    connect(m_pNext, &QPushButton::clicked, this, [this] { emit stepRequested(true); });
    auto *zoomOut = button(tr("缩小"), tr("缩小 (-)"), QStringLiteral("recordImageZoomOut"), this);
    auto *zoomIn = button(tr("放大"), tr("放大 (+)"), QStringLiteral("recordImageZoomIn"), this);
    auto *actual = button(tr("1:1"), tr("原始大小 (1)"), QStringLiteral("recordImageActualSize"), this);
    auto *fit = button(tr("适应窗口"), tr("适应窗口 (0)"), QStringLiteral("recordImageFit"), this);
    auto *close = button(tr("关闭"), tr("关闭 (Esc)"), QStringLiteral("recordImageClose"), this);
    connect(zoomOut, &QPushButton::clicked, m_pPane, &ImagePane::zoomOut);
    connect(zoomIn, &QPushButton::clicked, m_pPane, &ImagePane::zoomIn);
    connect(actual, &QPushButton::clicked, m_pPane, &ImagePane::showActualSize);
    connect(fit, &QPushButton::clicked, m_pPane, &ImagePane::fitToPane);
    // reject() only hides the dialog, so the owner can show the same object again.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_pPrevious);
    buttons->addWidget(m_pNext);
    buttons->addStretch();
    for (QPushButton *widget : {zoomOut, zoomIn, actual, fit, close})
        buttons->addWidget(widget);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pCaption);
    layout->addWidget(m_pStatus);
    // The stretch of 1 gives the pane all spare height; the labels and buttons keep the height
    // they need.
    layout->addWidget(m_pPane, 1);
    layout->addLayout(buttons);
}

// The keys work wherever the focus is in this window.
void RecordImageView::addShortcuts()
{
    // Makes one shortcut per key, owned by the dialog. The default context of QShortcut is the
    // whole window, so no focus handling is needed.
    const auto add = [this](const QList<Qt::Key> &keys, const std::function<void()> &action) {
        for (Qt::Key key : keys)
            connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, action);
    };
    // click() does nothing on a disabled button, so the keys obey enableSteps() without a check of
    // their own.
    add({Qt::Key_Left, Qt::Key_Up}, [this] { m_pPrevious->click(); });
    add({Qt::Key_Right, Qt::Key_Down}, [this] { m_pNext->click(); });
    // On many keyboards plus is Shift and the = key, so = alone zooms in too.
    add({Qt::Key_Plus, Qt::Key_Equal}, [this] { m_pPane->zoomIn(); });
    add({Qt::Key_Minus}, [this] { m_pPane->zoomOut(); });
    add({Qt::Key_1}, [this] { m_pPane->showActualSize(); });
    add({Qt::Key_0}, [this] { m_pPane->fitToPane(); });
}

void RecordImageView::fitToScreen()
{
    // A view without a parent has no window to follow and opens on the primary screen.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    resize(free.size() * 0.8);
    // Must follow resize(), as rect() gives the new size. With 1920 × 1040 free at the origin the
    // window becomes 1536 × 832, and (959, 519) less (767, 415) puts it at (192, 104).
    move(free.center() - rect().center());
}

QSize RecordImageView::paneSize() const
{
    // Widget sizes are in logical pixels: a pane of 800 × 600 on a screen scaled by 1.5 gives 1200
    // × 900.
    return m_pPane->size() * m_pPane->devicePixelRatioF();
}

void RecordImageView::showRecord(const QString &caption)
{
    setWindowTitle(caption);
    m_pCaption->setText(caption);
    // The old size and zoom go at once, so they don't stand under the new caption while its
    // picture is read.
    m_strSize.clear();
    m_pStatus->clear();
    m_pPane->showText(tr("正在读取图片…"));
}

void RecordImageView::showPicture(const RecordPicture &picture)
{
    // Only Shown writes the status; the other states rely on showRecord having cleared it.
    switch (picture.state()) {
    case RecordPicture::State::Missing:
        m_pPane->showText(tr("该记录没有图片"));
        return;
    case RecordPicture::State::Unreadable:
        m_pPane->showText(tr("图片无法读取"));
        return;
    case RecordPicture::State::TooLarge:
        m_pPane->showText(tr("图片太大（%1 × %2 像素），无法显示")
                              .arg(picture.fullSize().width())
                              .arg(picture.fullSize().height()));
        return;
    case RecordPicture::State::Shown:
        // Set before showImage, so that a zoom change told from there already finds the new size.
        m_strSize = tr("%1 × %2 像素").arg(picture.fullSize().width()).arg(picture.fullSize().height());
        m_pPane->showImage(picture.image(), picture.fullSize());
        // Called directly, so the status is filled whether or not the pane reports a zoom change.
        showZoom();
        return;
    }
}

void RecordImageView::showFailure(const QString &reason)
{
    m_pPane->showText(reason);
}

void RecordImageView::showNoRecord()
{
    setWindowTitle(tr("没有记录"));
    m_pCaption->clear();
    m_strSize.clear();
    m_pStatus->clear();
    m_pPane->showText(tr("没有记录"));
    enableSteps(false, false);
}

void RecordImageView::enableSteps(bool previous, bool next)
{
    m_pPrevious->setEnabled(previous);
    m_pNext->setEnabled(next);
}

void RecordImageView::showZoom()
{
    // Without an image a zoom has nothing to describe, and the status stays empty.
    if (!m_pPane->hasImage())
        return;
    // A zoom of 0.376 shows as 38%; the last percent sign is plain text, not a place to fill.
    m_pStatus->setText(tr("%1  缩放 %2%").arg(m_strSize).arg(std::lround(m_pPane->zoom() * 100)));
}
