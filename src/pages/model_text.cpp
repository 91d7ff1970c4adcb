/*
 * Converts model byte strings to and from QString byte for byte through Latin-1, and formats IPv4
 * addresses as dotted text.
 */
#include "pages/model_text.h"

namespace vr6200::pages {

QString FromModel(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToModel(const QString& text) {
    return text.toLatin1().toStdString();
}

QString Dotted(net::Ipv4Address address) {
    return QString::fromStdString(net::FormatIpv4(address));
}

}  // namespace vr6200::pages
