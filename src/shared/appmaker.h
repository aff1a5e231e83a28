#pragma once

#include <QLatin1String>

namespace Vantaro::Shared::AppMaker {

// The maker's names and addresses: the defaults of an app's author members
// (the project model writes them only when they differ, the compiler reads
// an absent element as them, so both must take them from here), the
// generator stamp of project files and the addresses in generated files.
inline constexpr char Name[] = "Quorvel Vantaro";
inline constexpr char WebAddress[] = "https://www.quorvel.com";
inline constexpr char StoreAddress[] = "https://www.quorvel.com/store";
inline constexpr char Email[] = "support@quorvel.com";

} // namespace Vantaro::Shared::AppMaker

namespace Vantaro::Shared {

inline constexpr QLatin1String MakerWebAddress(AppMaker::WebAddress);
inline constexpr QLatin1String MakerEmail(AppMaker::Email);

} // namespace Vantaro::Shared
