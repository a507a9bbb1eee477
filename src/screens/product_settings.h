#pragma once
// The product's own texts, set once for the build: the version and build lines of the launch
// console and the web site a player is sent to for a new client.
inline constexpr char kClientVersion[] = "MC V2.02.19 (02-24-2010)";
inline constexpr char kClientBuild[] = "Fri Dec  4 10:17:45 2009";
inline constexpr char kProductWebSite[] = "www.morvane.example";
// A client whose handshake check text differs from the server's is told this, then the site.
inline constexpr char kUpdateClientText[] = "Update your client at ";
// The bug report page the options window opens in the player's browser.
inline constexpr char kBugReportAddress[] = "https://www.morvane.example/BugReport.aspx?Project=Morvane";
// The store's web page, where tokens are bought.
inline constexpr char kStoreWebPage[] = "https://www.morvane.example/store";
