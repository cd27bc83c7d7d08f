#include "platform/weblinks.h"

#include <QRegularExpression>

namespace platform {

QUrl webUrlFromText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QUrl();
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(.?)"));
    const auto m = scheme.match(t);
    QString full = t;
    // "host:8080/..." names a port, not a scheme.
    const bool isPort = m.hasMatch() && !m.captured(2).isEmpty() && m.captured(2)[0].isDigit();
    if (m.hasMatch() && !isPort) {
        const QString s = m.captured(1).toLower();
        if (s != QLatin1String("http") && s != QLatin1String("https"))
            return QUrl();
    } else {
        full = QStringLiteral("http://") + t;
    }
    QUrl url(full, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    const QString s = url.scheme().toLower();
    if (s != QLatin1String("http") && s != QLatin1String("https"))
        return QUrl();
    return url;
}

QUrl mailtoUrl(const QString& address) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address.trimmed(), QUrl::DecodedMode);
    return url;
}

} // namespace platform
