// The download tool against a loopback server: a whole file arrives byte for byte; a body cut
// short, a 404 and a server too slow leave no file and an existing target as it was; a target
// outside the program folder and an address that is neither https nor loopback http are refused
// before any request; the address keeps its case.
#include "ToolsFixture.h"

#include "companion/tools/ReadUrl.h"

#include <QTcpServer>
#include <QTcpSocket>

using namespace qb::tools;

namespace {

// Answers by path: "/a.cif" and "/A.CIF" whole, "/cut" short of its length, "/slow" never.
class LoopbackServer : public QTcpServer {
public:
    LoopbackServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray head = s->readAll();
                    const QByteArray path = head.split(' ').value(1);
                    requests << QString::fromLatin1(path);
                    if (path == "/slow") return;
                    if (path == "/a.cif" || path == "/A.CIF")
                        s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(kBody.size()) +
                                 "\r\nConnection: close\r\n\r\n" + kBody);
                    else if (path == "/cut")
                        s->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" + kBody);
                    else
                        s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
                    s->flush();
                    s->disconnectFromHost();
                });
        });
    }
    QString Url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path)); }
    QStringList requests;
    static inline const QByteArray kBody = QByteArray("data_a\r\n_cell_length_a 5.0\r\n\0\xff end", 33);
};

using ReadUrl = ToolsFixture;

TEST_F(ReadUrl, FetchesWholeFilesOnlyAndKeepsTheTargetOtherwise)
{
    LoopbackServer server;
    ASSERT_TRUE(server.isListening());
    const QString target = QStringLiteral("C:\\qelbrix\\Data\\a.cif");
    MakeFolder("C:\\qelbrix\\Data");
    EXPECT_EQ(ReadURLMain(server.Url("/a.cif") + ' ' + target), DownloadResult::Done);
    EXPECT_EQ(ReadBytes(target), LoopbackServer::kBody);

    const struct {
        const char* path;
        int limitMs;
    } failures[] = {{"/cut", 8000}, {"/missing", 8000}, {"/slow", 300}};
    WriteBytes(target, "the earlier file");
    for (const auto& f : failures) {
        SCOPED_TRACE(f.path);
        EXPECT_EQ(ReadURLMain(server.Url(f.path) + ' ' + target, f.limitMs), DownloadResult::Failed);
        EXPECT_EQ(ReadBytes(target), QByteArray("the earlier file"));
        EXPECT_EQ(ReadURLMain(server.Url(f.path) + QStringLiteral(" C:\\qelbrix\\Data\\new.cif"), f.limitMs),
                  DownloadResult::Failed);
        EXPECT_FALSE(Exists("C:\\qelbrix\\Data\\new.cif"));
    }
    // Nothing else is left beside the target.
    EXPECT_EQ(QDir(Host("C:\\qelbrix\\Data")).entryList(QDir::Files | QDir::Hidden), QStringList{"a.cif"});

    // The address keeps its case; so does the target's name.
    EXPECT_EQ(ReadURLMain(server.Url("/A.CIF") + QStringLiteral(" C:\\qelbrix\\Data\\X.cif")), DownloadResult::Done);
    EXPECT_EQ(server.requests.last(), QStringLiteral("/A.CIF"));
    EXPECT_TRUE(QFile::exists(Host("C:\\qelbrix\\Data") + "/X.cif"));
}

TEST_F(ReadUrl, RefusesBeforeAnyRequest)
{
    LoopbackServer server;
    MakeFolder("C:\\other");
    const struct {
        QString arg;
        DownloadResult result;
    } cases[] = {
        {server.Url("/a.cif") + " C:\\other\\a.cif", DownloadResult::TargetRefused},
        {server.Url("/a.cif") + " C:\\qelbrix\\..\\other\\a.cif", DownloadResult::TargetRefused},
        {server.Url("/a.cif") + " /tmp/a.cif", DownloadResult::TargetRefused},
        {server.Url("/a.cif") + " C:\\qelbrix", DownloadResult::TargetRefused},
        {"http://example.org/a.cif C:\\qelbrix\\a.cif", DownloadResult::AddressRefused},
        {"ftp://127.0.0.1/a.cif C:\\qelbrix\\a.cif", DownloadResult::AddressRefused},
        {"file:///etc/passwd C:\\qelbrix\\a.cif", DownloadResult::AddressRefused},
        {server.Url("/a.cif"), DownloadResult::NoArgument},
        {"", DownloadResult::NoArgument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg.toStdString());
        EXPECT_EQ(ReadURLMain(c.arg), c.result);
    }
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_FALSE(Exists("C:\\other\\a.cif"));
}

} // namespace
