#pragma once

#include <QStringView>

#include <span>

namespace Statements {

// The statements of the deck at this place in the catalogue; empty for any other index.
[[nodiscard]] std::span<const QStringView> deck(int index);

} // namespace Statements
