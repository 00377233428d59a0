#include "platform/core/Engine.h"
int main() { return 0; }
