/*
 * Opens the database object on the fixture's file and remembers whether that worked.
 */
#include "tests/support/exportcase.h"

ExportCase::ExportCase()
    : db(std::make_unique<DetectDataDB>(fixture.path(), QStringLiteral("QSQLITE")))
    , m_bOpened(fixture.isValid() && db->openDataBase())
{
}

bool ExportCase::isValid() const
{
    // Keeps the constructor's result, so resetting `db` later does not change it.
    return m_bOpened && files.isValid();
}
