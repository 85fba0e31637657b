<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TOrdersForm</name>
    <message>
        <source>Orders</source>
        <extracomment>The window&apos;s caption: the orders it shows.</extracomment>
        <translation>Commandes</translation>
    </message>
    <message>
        <source>Close</source>
        <extracomment>CloseButton: closes the window.</extracomment>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>&amp;Paid</source>
        <extracomment>PaidCheck: whether the order is paid; &amp; marks its access key.</extracomment>
        <translation>&amp;Payé</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <extracomment>NotesLabel: names the notes on the order; &amp; marks its access key.</extracomment>
        <translation>&amp;Notes</translation>
    </message>
</context>
</TS>
