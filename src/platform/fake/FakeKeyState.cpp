#include "platform/fake/FakeKeyState.h"
