// The release the build is, and the commit it is made from ("+changes"
// when the tree had changes not committed).
#pragma once

extern const char brumelt_version[];
extern const char brumelt_commit[];
