<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>ConflictDialog</name>
    <message>
        <source>(empty)</source>
        <extracomment>A field without a value, in SQL a NULL.</extracomment>
        <translation>（空）</translation>
    </message>
    <message>
        <source>True</source>
        <extracomment>The value of a yes-or-no field that is set.</extracomment>
        <translation>真</translation>
    </message>
    <message>
        <source>False</source>
        <extracomment>The value of a yes-or-no field that is not set.</extracomment>
        <translation>偽</translation>
    </message>
    <message>
        <source>Save conflict</source>
        <extracomment>The title of the box: another user changed the order since it was read.</extracomment>
        <translation>保存の競合</translation>
    </message>
    <message>
        <source>This order could not be saved: %1</source>
        <extracomment>%1 is the database&apos;s reason.</extracomment>
        <translation>この注文を保存できませんでした: %1</translation>
    </message>
    <message>
        <source>The order&apos;s values</source>
        <extracomment>For a screen reader: the table of the order&apos;s fields.</extracomment>
        <translation>注文の値</translation>
    </message>
    <message>
        <source>Yours</source>
        <extracomment>A column: the values the user gave the order.</extracomment>
        <translation>自分の値</translation>
    </message>
    <message>
        <source>Original</source>
        <extracomment>A column: the order&apos;s values as the user read them.</extracomment>
        <translation>元の値</translation>
    </message>
    <message>
        <source>In the database now</source>
        <extracomment>A column: the order&apos;s values that another user saved since.</extracomment>
        <translation>現在のデータベースの値</translation>
    </message>
    <message>
        <source>(deleted)</source>
        <extracomment>In place of the values of an order that was deleted.</extracomment>
        <translation>（削除済み）</translation>
    </message>
    <message>
        <source>(new)</source>
        <extracomment>In the &quot;Original&quot; column, for an order the user added: it had no values before.</extracomment>
        <translation>（新規）</translation>
    </message>
    <message>
        <source>(could not be read)</source>
        <extracomment>In the &quot;In the database now&quot; column, for an order whose values there could not be read.</extracomment>
        <translation>（読み取れません）</translation>
    </message>
    <message>
        <source>Keep mine</source>
        <extracomment>A button: save the user&apos;s values over the other user&apos;s.</extracomment>
        <translation>自分の値を保持</translation>
    </message>
    <message>
        <source>Take theirs</source>
        <extracomment>A button: drop the user&apos;s change and take the other user&apos;s values.</extracomment>
        <translation>相手の値を使用</translation>
    </message>
    <message>
        <source>Skip</source>
        <extracomment>A button: leave the change unsaved, to decide later.</extracomment>
        <translation>スキップ</translation>
    </message>
</context>
<context>
    <name>OrdersDatabase</name>
    <message>
        <source>Cannot write the first orders: %1</source>
        <extracomment>The orders a new file starts with; %1 is the database&apos;s reason.</extracomment>
        <translation>最初の注文を書き込めません: %1</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <extracomment>%1 is the file, %2 the database&apos;s reason.</extracomment>
        <translation>%1 を作成できません: %2</translation>
    </message>
    <message>
        <source>Cannot create the table of orders: %1</source>
        <extracomment>%1 is the database&apos;s reason.</extracomment>
        <translation>注文のテーブルを作成できません: %1</translation>
    </message>
    <message>
        <source>Cannot create %1</source>
        <extracomment>%1 is the file.</extracomment>
        <translation>%1 を作成できません</translation>
    </message>
</context>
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
        <source>&amp;Product</source>
        <extracomment>ProductLabel: names the edit of the product; &amp; marks its access key.</extracomment>
        <translation>製品(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Quantity</source>
        <extracomment>QuantityLabel: names the edit of the quantity; &amp; marks its access key.</extracomment>
        <translation>数量(&amp;Q)</translation>
    </message>
    <message>
        <source>Save the changes to the orders before closing?</source>
        <extracomment>Asked on closing the window; the buttons are Qt&apos;s Save, Discard and Cancel.</extracomment>
        <translation>閉じる前に注文の変更を保存しますか？</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>usage: orders-database [orders.sqlite | postgresql://user@host:port/name | &apos;host=... dbname=...&apos; | service=name]</source>
        <extracomment>On the terminal, for more than one argument. What stands in brackets is typed as it is: translate &quot;usage&quot; only.</extracomment>
        <translation>使い方: orders-database [orders.sqlite | postgresql://user@host:port/name | &apos;host=... dbname=...&apos; | service=name]</translation>
    </message>
</context>
</TS>
