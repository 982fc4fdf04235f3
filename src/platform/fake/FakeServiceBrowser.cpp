#include "platform/fake/FakeServiceBrowser.h"
