/*
 * Splits a plant address into its parts, builds the driver's connection from them and turns the
 * driver's errors into messages for the user. parse() keeps the parts even when it sets an error,
 * so isValid() has to be asked before addConnection().
 */
#include "db/plantaddress.h"

#include <QUrl>

namespace {

const QString Scheme = QStringLiteral("postgresql");
// Seconds the driver waits for the server before it gives up.
constexpr int ConnectTimeoutSeconds = 5;

} // namespace

PlantAddress PlantAddress::parse(const QString &text)
{
    PlantAddress address;
    const QUrl url(text, QUrl::StrictMode);
    address.m_user = url.userName();
    address.m_host = url.host();
    address.m_port = url.port(DefaultPort);
    // Drops the path's leading slash: "/plant" gives "plant", while "/a/b" gives "a/b", which the
    // slash test below refuses.
    address.m_database = url.path().mid(1);
    // A password is looked for first: the message of an invalid address
    // repeats the address, and a password is never shown or logged.
    if (!url.password().isEmpty())
        address.m_error = tr("工厂数据库地址不能包含密码：请把密码写入 ~/.pgpass（或 PGPASSFILE 指定的文件）");
    else if (!url.isValid() || !isPlantForm(text) || address.m_user.isEmpty()
             || address.m_host.isEmpty() || address.m_database.isEmpty()
             || address.m_database.contains(QLatin1Char('/')) || url.hasQuery() || url.hasFragment())
        address.m_error = tr("工厂数据库地址无效：%1（应为 postgresql://用户@主机:端口/数据库）")
                              .arg(text);
    return address;
}

bool PlantAddress::isPlantForm(const QString &text)
{
    // Tests only the scheme and its colon, in any letter case, so a mistyped plant address still
    // counts as one and parse() can say what is wrong.
    return text.startsWith(Scheme + QLatin1Char(':'), Qt::CaseInsensitive);
}

QString PlantAddress::text() const
{
    return QStringLiteral("%1://%2@%3:%4/%5").arg(Scheme, m_user, m_host).arg(m_port).arg(m_database);
}

QSqlDatabase PlantAddress::addConnection(const QString &connectionName) const
{
    // A connection already registered under this name is replaced.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(m_host);
    db.setPort(m_port);
    db.setUserName(m_user);
    db.setDatabaseName(m_database);
    // A lost network ends a connection's wait within seconds instead of
    // the system's hours.
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives_idle=10;"
                                        "keepalives_interval=5;keepalives_count=3")
                             .arg(ConnectTimeoutSeconds));
    return db;
}

// The cases are told apart by the English wording of the driver's text, and the first match wins;
// any other text, a translated one included, ends in the general message with the detail attached.
QString PlantAddress::describe(const QSqlError &error) const
{
    const QString detail = error.text();
    if (detail.contains(QLatin1String("password authentication failed")))
        return tr("工厂数据库拒绝了用户 %1 的密码：请检查 ~/.pgpass（或 PGPASSFILE 指定的文件）中的密码")
            .arg(m_user);
    if (detail.contains(QLatin1String("no password supplied")))
        return tr("没有用户 %1 的密码：请把它写入 ~/.pgpass（或 PGPASSFILE 指定的文件）").arg(m_user);
    // Both words are needed, since a missing role or table is also reported as "does not exist".
    if (detail.contains(QLatin1String("does not exist")) && detail.contains(QLatin1String("database")))
        return tr("工厂数据库 %1 不存在：请在服务器上创建它").arg(m_database);
    if (detail.contains(QLatin1String("could not connect")) || detail.contains(QLatin1String("Connection refused"))
        || detail.contains(QLatin1String("timeout expired")) || detail.contains(QLatin1String("could not translate host")))
        return tr("无法连接工厂数据库服务器 %1:%2：请检查服务器是否运行以及网络").arg(m_host).arg(m_port);
    if (detail.contains(QLatin1String("server closed the connection"))
        || detail.contains(QLatin1String("terminating connection"))
        || detail.contains(QLatin1String("no connection to the server")))
        return tr("与工厂数据库服务器 %1:%2 的连接已断开：下一次查询会重新连接").arg(m_host).arg(m_port);
    return tr("工厂数据库出错（%1）：%2").arg(text(), detail);
}
