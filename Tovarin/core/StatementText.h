#pragma once

#include <QString>

// A statement without its "Never have I ever" lead-in, as the card shows it. Texts without the
// lead-in, or with nothing after it, come back unchanged.
[[nodiscard]] QString statementBody(const QString &text);
