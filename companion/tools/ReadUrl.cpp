/*
 * Splits the argument into address and target, checks both, and only then opens a connection. The
 * body is streamed into a QSaveFile, which keeps it under a temporary name until commit() renames
 * it over the target. A local event loop makes the call synchronous, and the outcome is judged
 * once, after the reply has finished.
 */
#include "companion/tools/ReadUrl.h"

#include "companion/convert/ConvertState.h"
#include "platform/Paths.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace qb::tools {

namespace {

bool AllowedAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

// The target as a host path inside the program folder, or "" when it lies elsewhere.
QString AllowedTarget(const QString& target)
{
    const QString program = conv::ProgramFolder();
    if (program.isEmpty() || target.isEmpty()) return {};
    const QString full = plat::FullVirtualPath(target);
    // The backslash after the folder name keeps a sibling such as "qelbrix2" from passing for
    // "qelbrix". A ".." anywhere refuses the target, even inside a file name.
    if (full.contains(QLatin1String("..")) || !full.startsWith(program + QStringLiteral("\\"), Qt::CaseInsensitive))
        return {};
    const QString host = QDir::cleanPath(plat::HostPath(full));
    const QString root = QDir::cleanPath(plat::HostPath(program));
    if (!host.startsWith(root + u'/')) return {};
    // A link inside the folder must not lead the body out of it.
    const QFileInfo parent(QFileInfo(host).absolutePath());
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    // The parent is resolved, not the target: canonicalFilePath() is empty for a file that does
    // not exist yet.
    const QString realParent = parent.canonicalFilePath();
    if (!parent.exists() || (realParent != realRoot && !realParent.startsWith(realRoot + u'/'))) return {};
    if (QFileInfo(host).isSymLink() || QFileInfo(host).isDir()) return {};
    return host;
}

} // namespace

DownloadResult ReadURLMain(const QString& arg, int limitMs)
{
    const QString a = arg.trimmed();
    // The first blank divides the two, so the target may hold blanks but the address may not.
    const int blank = a.indexOf(u' ');
    if (a.isEmpty() || blank < 0) return DownloadResult::NoArgument;
    const QUrl url(a.left(blank).trimmed(), QUrl::StrictMode);
    const QString target = a.mid(blank).trimmed();
    if (!AllowedAddress(url)) return DownloadResult::AddressRefused;
    const QString host = AllowedTarget(target);
    if (host.isEmpty()) return DownloadResult::TargetRefused;

    QSaveFile out(host);
    if (!out.open(QIODevice::WriteOnly)) return DownloadResult::Failed;
    QNetworkAccessManager net;
    QNetworkRequest request(url);
    // A redirect is not followed, as its address would not have gone through AllowedAddress; the
    // 3xx status then ends as Failed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(limitMs);
    QNetworkReply* reply = net.get(request);
    QEventLoop loop;
    bool written = true;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray chunk = reply->readAll();
        written = written && out.write(chunk) == chunk.size();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer timeout only ends a stalled connection; this timer bounds the whole download,
    // however steadily it trickles. The abort also emits finished, which ends the loop.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    limit.start(limitMs);
    // A quit sent before exec() is lost, so a reply that has already finished must not enter the
    // loop.
    if (!reply->isFinished()) loop.exec();
    const QByteArray rest = reply->readAll();
    written = written && out.write(rest) == rest.size();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // Without a Content-Length the size cannot be compared, and the other conditions decide.
    const bool whole = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && written &&
                       (!length.isValid() || length.toLongLong() == out.size());
    reply->deleteLater();
    if (!whole) {
        out.cancelWriting();
        return DownloadResult::Failed;
    }
    return out.commit() ? DownloadResult::Done : DownloadResult::Failed;
}

} // namespace qb::tools
