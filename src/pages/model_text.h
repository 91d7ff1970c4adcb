// Texts between the model and the widgets. Names and other texts of the model
// are byte strings of the units' single-byte code page: the pages carry them
// byte for byte (Latin-1 both ways), so an edit compares and stores exactly
// what the unit holds.
#pragma once

#include <QString>
#include <string>

#include "net/ipv4.h"

namespace vr6200::pages {

QString FromModel(const std::string& text);
std::string ToModel(const QString& text);
// An address in dotted decimal.
QString Dotted(net::Ipv4Address address);

}  // namespace vr6200::pages
