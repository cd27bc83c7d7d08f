#pragma once
// Addresses built from stored texts, made safe to hand to the desktop's open.

#include <QString>
#include <QUrl>

namespace platform {

// A web address typed by a user: http and https only; a text without a scheme gets "http://".
// Anything else (another scheme, a local path, no host) gives an invalid QUrl.
QUrl webUrlFromText(const QString& text);

// "mailto:" and the address, as one address: "?" or "&" in it cannot add mail parameters.
QUrl mailtoUrl(const QString& address);

} // namespace platform
