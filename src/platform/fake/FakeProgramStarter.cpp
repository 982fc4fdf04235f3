#include "platform/fake/FakeProgramStarter.h"
