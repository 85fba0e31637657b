<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>TOrdersForm</name>
    <message>
        <source>Orders</source>
        <extracomment>The window&apos;s caption: the orders it shows.</extracomment>
        <translation>注文</translation>
    </message>
    <message>
        <source>Close</source>
        <extracomment>CloseButton: closes the window.</extracomment>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>&amp;Paid</source>
        <extracomment>PaidCheck: whether the order is paid; &amp; marks its access key.</extracomment>
        <translation>支払済み(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <extracomment>NotesLabel: names the notes on the order; &amp; marks its access key.</extracomment>
        <translation>メモ(&amp;N)</translation>
    </message>
</context>
</TS>
