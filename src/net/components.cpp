/*
 * Defines the network layer's component pointers; ClientServices sets and clears its own.
 */
#include "net/components.h"

TcpIpHandler* gTcpIpHandler = nullptr;
ClientServices* gClientServices = nullptr;
