#pragma once
// The component pointers of the network layer (see shell/components.h for the registry's rules).

struct TcpIpHandler;

extern TcpIpHandler* gTcpIpHandler;
