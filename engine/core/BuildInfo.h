// What the build knows about itself: the commit it was configured from (empty outside a git checkout).
#pragma once

namespace engine {

const char* BuildCommit();

}  // namespace engine
