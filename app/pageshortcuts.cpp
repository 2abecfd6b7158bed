/*
 * Routes a fixed set of window-wide keys to whichever page the navigation list has current. The
 * constructor registers the keys that serve every page, and addPage() appends a page's buttons to
 * m_pages, where the index stands for the page's navigation row. press() and step() read the
 * current row at the moment of the key, so pages must be added in the navigation's order.
 */
#include "app/pageshortcuts.h"

#include "app/queryonenter.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QShortcut>

namespace {

const QKeySequence QueryKey(Qt::Key_F5);
const QKeySequence ExportKey(Qt::CTRL + Qt::Key_E);
const QKeySequence ReportKey(Qt::CTRL + Qt::Key_P);
const QKeySequence PreviousPageKey(Qt::ALT + Qt::Key_Up);
const QKeySequence NextPageKey(Qt::ALT + Qt::Key_Down);

QString keyText(const QKeySequence &key)
{
    return key.toString(QKeySequence::NativeText);
}

} // namespace

PageShortcuts::PageShortcuts(QWidget *window, QListWidget *navigation)
    : QObject(window)
    , m_pWindow(window)
    , m_pNavigation(navigation)
{
    addKey(QueryKey, [this] { press(&Keys::query); });
    addKey(ExportKey, [this] { press(&Keys::exportButton); });
    addKey(ReportKey, [this] { press(&Keys::report); });
    addKey(PreviousPageKey, [this] { step(-1); });
    addKey(NextPageKey, [this] { step(1); });
}

void PageShortcuts::addPage(QWidget *page, const Keys &keys)
{
    const int row = m_pages.size();
    m_pages.append(keys);
    new QueryOnEnter(page, keys.query, keys.ownEnter);
    // Ctrl+1 opens the first page; pages past the ninth have no digit.
    if (row < 9) {
        // Adds the row to the digit's key code: row 2 gives Qt::Key_3, so Ctrl+3 opens the third
        // page.
        const QKeySequence key(Qt::CTRL + (Qt::Key_1 + row));
        addKey(key, [this, row] { m_pNavigation->setCurrentRow(row); });
        if (QListWidgetItem *item = m_pNavigation->item(row))
            item->setToolTip(tr("%1（%2，%3/%4）")
                                 .arg(item->text(), keyText(key), keyText(PreviousPageKey),
                                      keyText(NextPageKey)));
    }
    nameKeys(keys.query, {QStringLiteral("Enter"), keyText(QueryKey)});
    nameKeys(keys.exportButton, {keyText(ExportKey)});
    nameKeys(keys.report, {keyText(ReportKey)});
}

void PageShortcuts::addKey(const QKeySequence &key, const std::function<void()> &action)
{
    auto *shortcut = new QShortcut(key, m_pWindow);
    connect(shortcut, &QShortcut::activated, this, action);
}

void PageShortcuts::press(QAbstractButton *Keys::*which) const
{
    // With no current row (-1), or a row no page was added for, value() gives default Keys whose
    // buttons are null, and the key does nothing.
    const Keys keys = m_pages.value(m_pNavigation->currentRow());
    QAbstractButton *button = keys.*which;
    if (button && button->isEnabled() && button->isVisible())
        button->click();
}

void PageShortcuts::step(int rows) const
{
    // Stops at both ends instead of wrapping: from row 0 a step of -1 gives -1 and is ignored.
    const int row = m_pNavigation->currentRow() + rows;
    if (row >= 0 && row < m_pNavigation->count())
        m_pNavigation->setCurrentRow(row);
}

void PageShortcuts::nameKeys(QAbstractButton *button, const QStringList &keys)
{
    if (button)
        button->setToolTip(tr("%1（%2）").arg(button->text(), keys.join(QStringLiteral(", "))));
}
