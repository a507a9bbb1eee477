#include "net/components.h"

TcpIpHandler* gTcpIpHandler = nullptr;
