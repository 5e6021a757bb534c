#pragma once

namespace kullerfeld::shell {

// Settings of the toolkit that must be made before the application object
// exists. Call first thing in main.
void prepareToolkit();

}  // namespace kullerfeld::shell
