#pragma once
// The component pointers of the network layer (see shell/components.h for the registry's rules).

struct TcpIpHandler;
class ClientServices;

extern TcpIpHandler* gTcpIpHandler;
extern ClientServices* gClientServices;
