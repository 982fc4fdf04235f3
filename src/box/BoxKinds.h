#pragma once

#include "box/BoxKind.h"

#include <QString>

#include <span>

namespace kanalino {

// Every kind of box Kanalino drives, one row each; the first is what a box without a stored
// kind is.
std::span<const BoxKind* const> boxKinds();
const BoxKind& defaultBoxKind();

// The kind of a stored name, in any letter case, blanks around it left out; the default kind
// for any other text.
const BoxKind& boxKindNamed(const QString& stored);

} // namespace kanalino
