#pragma once

#include <QString>

// The words every statement starts with. The card shows them as its header, in the statements'
// own language whatever the app's.
inline constexpr QStringView statementLeadIn = u"Never have I ever";

// A statement without its "Never have I ever" lead-in, as the card shows it. Texts without the
// lead-in, or with nothing after it, come back unchanged.
[[nodiscard]] QString statementBody(const QString &text);
