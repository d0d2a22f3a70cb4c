// Compiled against one folder's target to find out which headers that target can reach.
#include LUMO_PROBED_HEADER
