// The package's registration unit: every palette class on the page
// "Knackbox".
#pragma once

namespace kb::qkreg {

// Hands the eleven palette classes to vcl::RegisterComponents on "Knackbox".
void Register();

}  // namespace kb::qkreg
