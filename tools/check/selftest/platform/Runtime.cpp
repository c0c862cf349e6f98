// The runtime keeps its own state: never reported.
int platformCounter = 0;
